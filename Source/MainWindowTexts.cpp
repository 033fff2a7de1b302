/*
 * Sets the main window's tool tips, labels and button text, and sets them again when the language
 * changes. Installing or removing a translator makes Qt send a LanguageChange event, on which
 * changeEvent calls SetStrings. Each tr call then looks its text up in the translation now in
 * force.
 */
#include "MainWindow.h"

#include <QEvent>

// Only overwrites texts, so it can run any number of times. A text that must follow the language
// has to be set here, because a string already translated does not change by itself.
void MainWindow::SetStrings()
{
    ui.importButton->setToolTip(
        tr("<b>Import</b> <br/> <span style='color:gray;'>Load pixel list from an .xml file </span>"));
    ui.cameraListButton->setToolTip(tr("<b>Camera List</b> <br/> <span style='color:gray;'>View camera list</span>"));
    ui.cameraOptionsButton->setToolTip(
        tr("<b>Camera Settings</b> <br/> <span style='color:gray;'>View camera settings</span>"));
    ui.mouseGrabButton->setToolTip(
        tr("<b>Grab ( Press 2 )</b> <br/> <span style='color:gray;'>Move the visible part of the image</span>"));
    ui.mouseRectAddButton->setToolTip(
        tr("<b>Mouse Add ( Press 1 )</b> <br/> <span style='color:gray;'>Add pixels to the pixel list</span>"));
    ui.mouseRubber->setToolTip(
        tr("<b>Mouse Rubber ( Press 3 )</b> <br/> <span style='color:gray;'>Remove selected pixels from list</span>"));
    ui.pixelListButton->setToolTip(tr("<b>Pixel List</b> <br/> <span style='color:gray;'>View pixel list</span>"));
    ui.labelCameras->setText(tr("Cameras"));
    ui.labelErase->setText(tr("Erase"));
    ui.labelGrab->setText(tr("Grab"));
    ui.labelOptions->setText(tr("Settings"));
    ui.labelPixelList->setText(tr("Pixel list"));
    ui.labelSelect->setText(tr("Select"));
    ui.labelImport->setText(tr("Import"));
    ui.aboutButton->setText(tr("About"));
}

void MainWindow::changeEvent(QEvent* event)
{
    // The form's own texts (title, language names, "About Qt", "Support") are applied once, by setupUi.
    if (event->type() == QEvent::LanguageChange)
        SetStrings();
    else
        QWidget::changeEvent(event);
}
