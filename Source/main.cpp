#include "ApplicationStyle.h"
#include "MainWindow.h"
#include "Tarvello.h"
#include "TransportLayerFilter.h"

#include "DefectPixelAbstractionLayer/Source/QuorralPro.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    application.setStyleSheet(ApplicationStyle::Sheet());

    // Destroyed when the event loop has ended, before the application object.
    MainWindow window;
    window.show();
    window.SetProperSizes();
    window.WelcomingDialog();
    return application.exec();
}
