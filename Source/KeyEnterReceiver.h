#ifndef TARVELLO_KEYENTERRECEIVER_H
#define TARVELLO_KEYENTERRECEIVER_H

#include <QObject>

class QEvent;

// Event filter of the main window: turns the tool keys 1, 2, 3, the P key and the keypad
// + and - into signals.
class KeyEnterReceiver : public QObject
{
    Q_OBJECT

public:
    KeyEnterReceiver();
    ~KeyEnterReceiver() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void SetRubberCursor();
    void SetGrabCursor();
    void SetSelectionCursor();
    void SetPlayPause();
    void IncreaseZoom();
    void DecreaseZoom();
};

#endif
