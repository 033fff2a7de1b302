#include "AsynchronousCameraController.h"

// Stands in until the feature control lands with the real body; that change removes this file.
void AsynchronousCameraController::CheckFeaturesWritable() {}
