/*
 * Turns the signals a controller emits into a list of texts, so that a test can compare names,
 * arguments and order in one expectation. The constructor connects a lambda to each signal it
 * records; the lambda formats the arguments and passes them to Add, which appends one entry. Tests
 * then empty the list with Take, look at it with Entries or filter it with Of. Signals emitted
 * before the log is constructed are not in it.
 */
#ifndef TESTS_SOURCE_CONTROLLERSIGNALLOG_H
#define TESTS_SOURCE_CONTROLLERSIGNALLOG_H

#include "QStringPrinter.h"
#include "Source/AsynchronousCameraController.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <ostream>

namespace ControllerTest {

// Every signal of the controller's settings road, in the order emitted, as "Name(arg,arg)" texts.
class ControllerSignalLog
{
public:
    // The context object is the receiver of the connections, so they end with the log and no
    // lambda can run on a destroyed one. The controller may also go first. As the connection type
    // is left to Qt, a signal emitted on another thread is queued and recorded only once the log's
    // own thread handles events.
    explicit ControllerSignalLog(AsynchronousCameraController& controller)
    {
        using C = AsynchronousCameraController;
        C* c = &controller;
        QObject::connect(c, &C::ErrorSignal, &context, [this](QString text) { Add("ErrorSignal", {text}); });
        // List items are joined with '|' to keep them apart from the arguments, which are joined
        // with commas: formats Mono8 and Mono10 with Mono8 current give
        // "SendPixelFormats(Mono8|Mono10,Mono8)".
        QObject::connect(c, &C::SendPixelFormats, &context, [this](QStringList formats, QString current) {
            Add("SendPixelFormats", {formats.join('|'), current});
        });
        QObject::connect(c, &C::SendSlidersValues, &context, [this](double min, double max, double value, int type) {
            Add("SendSlidersValues", {Number(min), Number(max), Number(value), QString::number(type)});
        });
        QObject::connect(c, &C::SendLockSliders, &context, [this](int type, bool locked) {
            Add("SendLockSliders", {QString::number(type), locked ? "true" : "false"});
        });
        QObject::connect(c, &C::SendCurrentExposureMode, &context,
                         [this](int mode) { Add("SendCurrentExposureMode", {QString::number(mode)}); });
        QObject::connect(c, &C::SendCurrentGainMode, &context,
                         [this](int mode) { Add("SendCurrentGainMode", {QString::number(mode)}); });
        QObject::connect(c, &C::SendUpdatedSLiderValue, &context, [this](double value, int type) {
            Add("SendUpdatedSLiderValue", {Number(value), QString::number(type)});
        });
        QObject::connect(c, &C::SendComboboxValues, &context, [this](QStringList values, QString current, int type) {
            Add("SendComboboxValues", {values.join('|'), current, QString::number(type)});
        });
        QObject::connect(c, &C::SendTemperatureControlEnabled, &context,
                         [this](bool on) { Add("SendTemperatureControlEnabled", {on ? "true" : "false"}); });
        QObject::connect(c, &C::SendTemperatureControlStateValue, &context,
                         [this](QString text) { Add("SendTemperatureControlStateValue", {text}); });
        QObject::connect(c, &C::SendTemperatureSetpointMode, &context,
                         [this](QString text) { Add("SendTemperatureSetpointMode", {text}); });
        QObject::connect(c, &C::SendActiveSetpointValue, &context,
                         [this](QString text) { Add("SendActiveSetpointValue", {text}); });
        QObject::connect(c, &C::SendSetpointActivationDone, &context,
                         [this] { Add("SendSetpointActivationDone", {}); });
        QObject::connect(c, &C::SendTemperatureStatusUnstable, &context,
                         [this](QString text) { Add("SendTemperatureStatusUnstable", {text}); });
        QObject::connect(c, &C::SendNucModeValues, &context, [this](QStringList values, QString current) {
            Add("SendNucModeValues", {values.join('|'), current});
        });
        QObject::connect(c, &C::SencNucDatasetDescription, &context,
                         [this](QString text) { Add("SencNucDatasetDescription", {text}); });
        QObject::connect(c, &C::SendNucControlEnabled, &context,
                         [this](bool on) { Add("SendNucControlEnabled", {on ? "true" : "false"}); });
    }

    // Hands over the entries and starts again from an empty list, so the next comparison sees only
    // what was emitted in between.
    QStringList Take()
    {
        QStringList taken = entries;
        entries.clear();
        return taken;
    }

    // Leaves the entries in place. The reference shows the live list, so it changes with the next
    // signal.
    const QStringList& Entries() const { return entries; }

    // The entries of one signal name.
    QStringList Of(const QString& name) const
    {
        QStringList found;
        // The bracket is part of the comparison so that a name which is the beginning of a longer
        // one does not match it: "SendTemperatureControlState" finds no
        // "SendTemperatureControlStateValue(...)" entry.
        for (const QString& entry : entries)
            if (entry.startsWith(name + "("))
                found << entry;
        return found;
    }

private:
    // Ten significant digits keep an exposure of 1000000 as "1000000"; Qt's default of six would
    // turn it into "1e+06". Whole numbers come out without decimals, so 6.0 reads "6".
    static QString Number(double value) { return QString::number(value, 'g', 10); }

    void Add(const char* name, const QStringList& arguments)
    {
        // Both places are filled in a single arg call, so a "%1" or "%2" inside an argument text
        // is not replaced in turn. Without arguments the brackets stay empty, as in
        // "SendSetpointActivationDone()".
        entries << QString("%1(%2)").arg(name, arguments.join(','));
    }

    QObject context;
    QStringList entries;
};

} // namespace ControllerTest

#endif
