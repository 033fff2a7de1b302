# cmake -DINPUT=<ts> -DOUTPUT=<ts> -P KeepVanishedTranslations.cmake
# Copies a translation file with every vanished or obsolete mark removed, so lrelease compiles it.
file(READ ${INPUT} content)
string(REGEX REPLACE " type=\"(vanished|obsolete)\"" "" content "${content}")
file(WRITE ${OUTPUT} "${content}")
