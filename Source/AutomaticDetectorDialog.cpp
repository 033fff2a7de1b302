/*
 * Takes a detection run from the start click to the updated pixel list, while the dialog owns the
 * data that the worker reads by reference. StartRun ends the previous run, resets the shared state
 * and asks for exposure and gain; SetImage then accepts one frame and starts a worker on its own
 * thread. The finish returns to the dialog's thread, where OnDetectionFinished offers or refuses
 * the result, and OnContinueDetection moves an offered one into the model. StopWorker comes before
 * EndThread wherever a run may be active, since the wait would otherwise last until the scan ends
 * by itself.
 */
#include "AutomaticDetectorDialog.h"

#include "AutomaticDetectionThread.h"
#include "AutomaticDetectorLoader.h"
#include "AutomaticDetectorStarter.h"
#include "ShadowMargin.h"
#include "Tarvello.h"
#include "TreeModel.h"
#include "TresholdExposureWidget.h"

#include <QColor>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QSizeGrip>
#include <QThread>

#include <algorithm>

namespace {

const int GRIP_SIZE = 15;
// The colour of the main frame, as its style sheet paints it.
const QRgb FRAME_COLOUR = 0x252627;
const int DEFAULT_BIT_DEPTH = 8;
// Names such as "YUV422Packed" carry digits that are no bit depth; no camera format has more than 16.
const int MAXIMUM_BIT_DEPTH = 16;

} // namespace

// Width, height and the supported codes are copied into members because each worker keeps
// references to them, which must stay valid for as long as its thread runs.
AutomaticDetectorDialog::AutomaticDetectorDialog(QWidget* parent, TreeModel* model, const QString& pixelFormat,
    int width, int height, const std::vector<int>& supportedCodes)
    : QDialog(parent)
    , dragStartX(0)
    , dragStartY(0)
    , width(width)
    , height(height)
    , model(model)
    , threshold(Tarvello::tresholdDefault)
    , sizeGrip(nullptr)
    , gripLayout(nullptr)
    , supportedCodes(supportedCodes)
    , thread(nullptr)
    , worker(nullptr)
    , loader(nullptr)
    , starter(nullptr)
    , settings(nullptr)
    , cancelled(false)
    , waitingForFrame(false)
    , runNumber(0)
{
    ui.setupUi(this);
    // A dialog window is transient for the main window, so the window manager keeps it above the main window
    // when the operator clicks the image; a plain window would vanish behind it while the buttons stay locked.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    Tarvello::SetUpShadowMargin(this, ui.dialogLayout, QColor(FRAME_COLOUR));
    setWindowIcon(QIcon(QStringLiteral(":/icons/resources/logo-taskbar.png")));

    const int bitDepth = BitDepthOf(pixelFormat);

    // The grip shares the frame's cell, so the layout keeps it in the frame's bottom right corner.
    sizeGrip = new QSizeGrip(this);
    sizeGrip->setStyleSheet(QStringLiteral("background-color:none;"));
    sizeGrip->setFixedSize(GRIP_SIZE, GRIP_SIZE);
    gripLayout = new QHBoxLayout();
    gripLayout->setContentsMargins(0, 0, 0, 0);
    gripLayout->addWidget(sizeGrip, 0, Qt::AlignRight | Qt::AlignBottom);
    ui.dialogLayout->addLayout(gripLayout, 0, 0);
    PlaceSizeGrip();

    starter = new AutomaticDetectorStarter(this);
    settings = new TresholdExposureWidget(this, bitDepth, width * height);
    loader = new AutomaticDetectorLoader(this);

    connect(starter->ui.configureButton, SIGNAL(clicked()), this, SLOT(OnConfigureClick()));
    connect(starter->ui.startButton, SIGNAL(clicked()), this, SLOT(OnStartClick()));
    connect(settings->ui.startDetectionButton, SIGNAL(clicked()), this, SLOT(OnConfigStartClick()));
    connect(settings->ui.backButton, SIGNAL(clicked()), this, SLOT(OnConfigureBackClick()));
    connect(loader->ui.stopDetectionButton, SIGNAL(clicked()), this, SLOT(OnStopDetectClick()));
    connect(loader->ui.continueButton, SIGNAL(clicked()), this, SLOT(OnContinueDetection()));
    // Closing a result leads back to the settings page for another try; it does not close the
    // dialog.
    connect(loader->ui.closeButton, SIGNAL(clicked()), this, SLOT(OnConfigureClick()));
    connect(ui.exitButton, SIGNAL(clicked()), this, SLOT(OnCloseDetection()));

    // All three pages share one grid cell, so exactly one of them should be visible at a time; the
    // slots switch pages by hiding and showing.
    ui.contentGrid->addWidget(starter, 0, 0);
    ui.contentGrid->addWidget(settings, 0, 0);
    ui.contentGrid->addWidget(loader, 0, 0);
    loader->hide();
    settings->hide();
    starter->ui.warningLabel->hide();
    starter->show();
    sizeGrip->raise();
}

AutomaticDetectorDialog::~AutomaticDetectorDialog()
{
    // The worker holds references to this dialog's fields: it must be stopped and its thread ended
    // before any of them goes.
    StopWorker();
    EndThread();
    // The worker lives in the other thread, so it may be deleted from here only once that thread
    // has ended.
    delete worker;
    delete thread;
}

// Reads only the first run of ASCII digits and limits it to 1..16: "Mono12Packed" gives 12.
int AutomaticDetectorDialog::BitDepthOf(const QString& pixelFormat)
{
    const QString name = pixelFormat;
    int first = 0;
    while (first < name.size() && !(name[first] >= '0' && name[first] <= '9')) {
        ++first;
    }
    if (first == name.size()) {
        return DEFAULT_BIT_DEPTH;
    }
    int depth = 0;
    for (int i = first; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
        // Capping at 17 in each step keeps a long digit run from overflowing, yet still marks it
        // as too large. For "YUV422Packed" depth goes 4, then 42 capped to 17, then 172 capped to
        // 17, and the final clamp returns 16.
        depth = std::min(depth * 10 + (name[i].unicode() - '0'), MAXIMUM_BIT_DEPTH + 1);
    }
    return std::clamp(depth, 1, MAXIMUM_BIT_DEPTH);
}

void AutomaticDetectorDialog::SetWarningText(const QString& text)
{
    starter->ui.warningLabel->setText(text);
    starter->ui.warningLabel->setVisible(!text.isEmpty());
}

void AutomaticDetectorDialog::SetExposureRange(double min, double max, double current, int steps)
{
    settings->SetExposureSliderValues(min, max, current, steps);
}

void AutomaticDetectorDialog::SetGainRange(double min, double max, double current)
{
    settings->SetGainSliderValues(min, max, current);
}

// Shows the dialog without blocking, unlike QDialog::exec; the caller goes on at once and learns
// of the end through CloseDialog.
void AutomaticDetectorDialog::executeDialog(AutomaticDetectorDialog* dialog)
{
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void AutomaticDetectorDialog::SetImage(QImage frame)
{
    // Frames that nobody asked for, a second frame of the same run and one that arrives after a
    // stop all end here.
    if (cancelled || !waitingForFrame) {
        return;
    }
    waitingForFrame = false;
    // The previous worker refers to this same image. It can be replaced now because StartRun ended
    // that worker's thread before it set waitingForFrame.
    image = frame;

    EndThread();
    delete worker;
    worker = nullptr;
    delete thread;
    thread = nullptr;

    // The worker gets no parent, since Qt refuses to move an object with a parent to another
    // thread; the dialog deletes it by hand.
    worker = new AutomaticDetectionThread(nullptr, image, defects, threshold, width, height, supportedCodes, &mutex);
    thread = new QThread(this);
    worker->moveToThread(thread);

    // Captured by value, to be compared with the member later. The first start raises runNumber
    // from 0 to 2, once in StopWorker and once in StartRun; a stop makes it 3, so a finish still
    // queued for run 2 is ignored.
    const unsigned run = runNumber;
    connect(thread, SIGNAL(started()), worker, SLOT(Start()));
    connect(worker, SIGNAL(DetectionFinished()), thread, SLOT(quit()));
    // With the dialog as context object, the lambda is queued to the dialog's thread, the only one
    // that may touch widgets.
    connect(worker, &AutomaticDetectionThread::DetectionFinished, this, [this, run]() {
        if (run == runNumber) {
            OnDetectionFinished();
        }
    });

    setCursor(Qt::WaitCursor);
    thread->start(QThread::InheritPriority);
}

void AutomaticDetectorDialog::OnDetectionFinished()
{
    const int limit = settings->GetDefectLimitValue();
    const int count = defects.size();

    unsetCursor();
    loader->movie.stop();
    loader->ui.stopDetectionButton->hide();

    // The limit is inclusive: with a limit of 100, 100 defects are offered and 101 are refused. An
    // empty result is refused too, as there is nothing to add.
    if (!cancelled && count > 0 && count <= limit) {
        SetLoaderState(LoaderState::Offer);
        loader->ui.headerLabel->setText(tr("%1 defects found").arg(count));
        loader->ui.contentLabel->setText(
            tr("Do you wish to continue correction?\nThe operation will erase the current pixel list of the user set."));
        return;
    }

    SetLoaderState(LoaderState::Refused);
    loader->ui.contentLabel->setText(QString());
    if (cancelled) {
        loader->ui.headerLabel->setText(tr("Detection is cancelled"));
    } else {
        loader->ui.headerLabel->setText(tr("Detection is done.\n%1 defects found.").arg(count));
        if (count > 0) {
            loader->ui.contentLabel->setText(tr("The maximum number of defects\nsupported by the tool (%1) is "
                                                "exceeded.\n\nPlease check your configuration:\n\nThreshold too "
                                                "low?\nExposure or gain too high?\nCamera not properly covered?")
                                                 .arg(limit));
        }
    }
    // Only an offered result survives this method, because OnContinueDetection still needs it.
    defects.clear();
}

// StopWorker invalidates the worker's own finish signal, so the result page is brought up by a
// direct call. This also works before a frame has arrived, and the late frame is then dropped.
void AutomaticDetectorDialog::OnStopDetectClick()
{
    StopWorker();
    EndThread();
    OnDetectionFinished();
}

void AutomaticDetectorDialog::OnConfigureClick()
{
    // SetLoaderState changes no texts, so the progress texts are restored here before the next run
    // replaces an old result.
    loader->ui.headerLabel->setText(tr("Please wait..."));
    loader->ui.contentLabel->setText(tr("Searching defective pixels on your camera..."));
    loader->hide();
    starter->hide();
    settings->show();
}

void AutomaticDetectorDialog::OnConfigStartClick()
{
    StartRun(settings->ui.sliderTreshold->value());
}

void AutomaticDetectorDialog::OnStartClick()
{
    StartRun(Tarvello::tresholdDefault);
}

void AutomaticDetectorDialog::OnConfigureBackClick()
{
    threshold = Tarvello::tresholdDefault;
    settings->hide();
    loader->hide();
    starter->show();
}

void AutomaticDetectorDialog::OnContinueDetection()
{
    // A stop that arrives while the text is shown clears the dialog's list; the operator's choice was
    // made on the result as offered, so that result is what goes into the model.
    const QList<TemporaryDefectInfo> result = defects;
    loader->ui.contentLabel->setText(tr("Adding..."));
    // Lets the new text be painted before the long update, while clicks are held back so that
    // Continue cannot be triggered again.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    emit AddingStarted(result.size());
    UpdateList(result);
    emit AddingFinished();

    SetLoaderState(LoaderState::Added);
    loader->ui.headerLabel->setText(tr("Detection is done"));
    loader->ui.contentLabel->setText(
        tr("Defective pixels and the \"Upload to camera\" button are available in the pixel list."));
}

void AutomaticDetectorDialog::OnCloseDetection()
{
    emit CloseDialog();
}

// The window has no title bar, so dragging the header moves it. A start position of 0 stands for
// no drag.
void AutomaticDetectorDialog::mousePressEvent(QMouseEvent* event)
{
    // The header area ends at the separator's place within the frame.
    if (event->pos().y() < ui.line_4->y()) {
        dragStartX = event->pos().x();
        dragStartY = event->pos().y();
    } else {
        dragStartX = 0;
        dragStartY = 0;
    }
    QDialog::mousePressEvent(event);
}

void AutomaticDetectorDialog::mouseReleaseEvent(QMouseEvent* event)
{
    dragStartX = 0;
    dragStartY = 0;
    QDialog::mouseReleaseEvent(event);
}

void AutomaticDetectorDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (dragStartX != 0 && dragStartY != 0) {
        // Positions are relative to the window, so the difference to the press point is the
        // distance to move: at x 200, pressed at 30 and now at 42, the window goes to 212.
        move(x() + event->pos().x() - dragStartX, y() + event->pos().y() - dragStartY);
    }
    QDialog::mouseMoveEvent(event);
}

void AutomaticDetectorDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    PlaceSizeGrip();
}

void AutomaticDetectorDialog::StartRun(int runThreshold)
{
    // A worker of an earlier run still holds the list and the threshold: it ends before they change.
    StopWorker();
    EndThread();

    // Must follow StopWorker, which sets cancelled and clears waitingForFrame; in the reverse
    // order SetImage would reject the frame of this run.
    cancelled = false;
    waitingForFrame = true;
    ++runNumber;
    defects.clear();
    threshold = runThreshold;

    starter->hide();
    settings->hide();
    SetLoaderState(LoaderState::Run);
    loader->show();
    loader->movie.start();

    // Comes last because a directly connected receiver may deliver the frame through SetImage
    // before the emit returns.
    emit SendExposureGain(settings->GetExposureValue(), settings->GetGainValue());
}

void AutomaticDetectorDialog::StopWorker()
{
    {
        QMutexLocker lock(&mutex);
        cancelled = true;
        if (worker != nullptr) {
            worker->Stop();
        }
    }
    waitingForFrame = false;
    ++runNumber;
}

// Never called with the mutex held: the worker takes it when it starts.
void AutomaticDetectorDialog::EndThread()
{
    if (thread != nullptr) {
        // The quit connected to DetectionFinished is queued to the dialog's thread, which wait()
        // blocks, so it has to be called directly here.
        thread->quit();
        thread->wait();
    }
}

void AutomaticDetectorDialog::SetLoaderState(LoaderState state)
{
    Ui_DetectionLoader& page = loader->ui;
    const bool running = state == LoaderState::Run;
    // A spinner, even one standing still, tells the operator that the search goes on: once it has
    // ended, the page shows the done picture with the result.
    if (!running) {
        loader->movie.stop();
    }
    page.loadingLabel->setVisible(running);
    page.loadingFinishedLabel->setVisible(!running);
    page.stopDetectionButton->setVisible(running);
    // Continue appears only for an offered result; once added, it disappears, so the same result
    // is not added twice.
    page.continueButton->setVisible(state == LoaderState::Offer);
    page.closeButton->setVisible(!running);
}

void AutomaticDetectorDialog::UpdateList(const QList<TemporaryDefectInfo>& result)
{
    // Without a model nothing is stored, though OnContinueDetection still emits both signals and
    // shows the final page.
    if (model == nullptr) {
        return;
    }
    model->clear();
    for (const TemporaryDefectInfo& entry : result) {
        model->addDefectItem(entry.x, entry.y, entry.width, entry.height, entry.type, 0);
    }
}

void AutomaticDetectorDialog::PlaceSizeGrip()
{
    const QRect frame = ui.mainFrame->geometry();
    // Aligns the grip with the frame's bottom right corner: a frame at x 10 with width 400 puts it
    // at 10 + 400 - 15 = 395.
    sizeGrip->setGeometry(frame.x() + frame.width() - GRIP_SIZE, frame.y() + frame.height() - GRIP_SIZE, GRIP_SIZE, GRIP_SIZE);
}
