/*
 * Defines the version text, overview limits, feature numbers and placeholder set names as
 * constants for any unit that includes it.
 */
#ifndef TARVELLO_TARVELLO_H
#define TARVELLO_TARVELLO_H

#include <QString>

#include <string>

// Constants shared by the application's units; each unit keeps its own copy.
namespace Tarvello {

static const int versionMajor = 2;
static const int versionMinor = 2;
static const int versionPatch = 0;
static const std::string buildTag = "259137b";

// Joined at static initialisation, giving "2.2.0.259137b". buildTag must stay above this line,
// because a unit initialises such objects in the order they are defined.
static const std::string VersionString = std::to_string(versionMajor) + "." + std::to_string(versionMinor)
    + "." + std::to_string(versionPatch) + "." + buildTag;
static const std::string NoSetName = "[No Set]";

static const int minimumOverviewHeight = 100;
static const int minimumOverviewWidth = 100;
static const int minimumOverviewDivider = 1;
static const int maximumOverviewSize = 500;
static const int outOfScope = -1;
static const int tresholdDefault = 40;

// Unscoped, so the names stand directly in the namespace and convert to int without a cast.
enum
{
    Gamma = 0,
    Gain = 1,
    Exposure = 2,
    BlackLevel = 3,
    SetPointValue = 4,
    SetPointSelector = 5,
    TemperatureControlMode = 6,
    SetPointMode = 7
};

} // namespace Tarvello

static const QString EMPTY_SET_NAME = "[Empty Set]";
static const QString ACTIVE_SET_NONE_TEXT = "None";

#endif
