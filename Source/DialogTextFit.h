#ifndef TARVELLO_DIALOGTEXTFIT_H
#define TARVELLO_DIALOGTEXTFIT_H

class QDialog;
class QLabel;

// Keeps a message dialog inside the screen's available area. A dialog whose text fits keeps the size and
// look its form gives it; one whose text is too wide wraps it, long runs without blanks (paths, camera
// IDs) at any character, and takes the height the wrapped text needs.
class DialogTextFit
{
public:
    // Once the dialog's texts are set, before it is shown.
    static void Wrap(QDialog* dialog, QLabel* content);
    // As the dialog is shown: moved inside the area where it sticks out.
    static void Place(QDialog* dialog);
};

#endif
