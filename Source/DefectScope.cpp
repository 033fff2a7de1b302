#include "DefectScope.h"

#include "DefectInfo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

namespace {

// An empty field, or one that holds no whole number, names no position: it must not be read as 0.
bool ReadField(const QLineEdit* edit, int& value)
{
    bool ok = false;
    value = edit->text().toInt(&ok);
    return ok;
}

} // namespace

bool DefectScope::IsInScope(int x, int y, int width, int height, int sensorWidth, int sensorHeight)
{
    // In 64 bits, so that no sum of typed values can wrap around.
    const long long right = static_cast<long long>(x) + width;
    const long long bottom = static_cast<long long>(y) + height;
    return x >= 0 && x < sensorWidth && y >= 0 && y < sensorHeight && right <= sensorWidth && bottom <= sensorHeight
        && width > 0 && height > 0;
}

bool DefectScope::FitToSensor(DefectInfo& defect, int sensorWidth, int sensorHeight)
{
    DefectInfo fitted = defect;
    if (defect.type == DefectCodes::ROW)
    {
        fitted.x = 0;
        fitted.width = sensorWidth;
    }
    else if (defect.type == DefectCodes::COLUMN)
    {
        fitted.y = 0;
        fitted.height = sensorHeight;
    }
    if (!IsInScope(fitted.x, fitted.y, fitted.width, fitted.height, sensorWidth, sensorHeight))
        return false;
    defect = fitted;
    return true;
}

bool DefectScope::Check(const Fields& fields, int sensorWidth, int sensorHeight, QLabel* message, QPushButton* confirm)
{
    int x = 0, y = 0, width = 0, height = 0;
    const bool filled = ReadField(fields.x, x) && ReadField(fields.y, y) && ReadField(fields.width, width)
        && ReadField(fields.height, height);
    const bool inScope = filled && IsInScope(x, y, width, height, sensorWidth, sensorHeight);
    if (inScope)
        message->clear();
    else if (!filled)
        message->setText(tr("Enter a whole number in every field!"));
    else
        message->setText(QStringLiteral("Entered values are out of scope!"));
    confirm->setEnabled(inScope);
    return inScope;
}
