#include "DefectScope.h"

#include <QLabel>
#include <QPushButton>
#include <QString>

bool DefectScope::IsInScope(int x, int y, int width, int height, int sensorWidth, int sensorHeight)
{
    // In 64 bits, so that no sum of typed values can wrap around.
    const long long right = static_cast<long long>(x) + width;
    const long long bottom = static_cast<long long>(y) + height;
    return x >= 0 && x < sensorWidth && y >= 0 && y < sensorHeight && right <= sensorWidth && bottom <= sensorHeight
        && width > 0 && height > 0;
}

void DefectScope::ShowScope(bool inScope, QLabel* message, QPushButton* confirm)
{
    message->setText(inScope ? QString() : QStringLiteral("Entered values are out of scope!"));
    confirm->setEnabled(inScope);
}
