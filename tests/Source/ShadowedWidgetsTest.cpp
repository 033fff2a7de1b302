/*
 * Checks that three shadowed widget classes attach one drop shadow to themselves, paint it evenly
 * around their edges and still act like the Qt widgets they derive from. A parameter pairs a class
 * name with a factory, so the same two parameterised tests run for the frame, the button and the
 * check box; a separate test drives frame style, clicks and check states. Painting is judged from
 * a grabbed image of the parent, since the shadow falls outside the widget's own rectangle.
 */
#include "Source/ButtonWithShadow.h"
#include "Source/CheckBoxWithShadow.h"
#include "Source/FrameWithShadow.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct ShadowedKind
{
    const char* name;
    // Returns a new widget owned by the parent passed in, so the tests do not delete it
    // themselves.
    std::function<QWidget*(QWidget*)> make;
};

std::ostream& operator<<(std::ostream& out, const ShadowedKind& kind)
{
    return out << kind.name;
}

class ShadowedWidget : public ::testing::TestWithParam<ShadowedKind>
{
};

int grey(QRgb pixel)
{
    return qGray(pixel);
}

} // namespace

TEST_P(ShadowedWidget, CarriesOneDropShadowOwnedByTheWidget)
{
    QWidget parent;
    QWidget* widget = GetParam().make(&parent);
    EXPECT_EQ(widget->parentWidget(), &parent);
    EXPECT_FALSE(widget->isWindow());
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(widget->graphicsEffect());
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->parent(), widget);
    EXPECT_DOUBLE_EQ(shadow->blurRadius(), 10.0);
    EXPECT_EQ(shadow->offset(), QPointF(0, 0));
    EXPECT_EQ(shadow->color(), QColor(40, 40, 40, 255));
    // The search covers the widget's children, so a second effect created and then left behind
    // would be counted here as well.
    EXPECT_EQ(widget->findChildren<QGraphicsEffect*>().size(), 1);
}

TEST_P(ShadowedWidget, DrawsItsShadowEvenlyAroundItself)
{
    QWidget parent;
    parent.resize(120, 120);
    parent.setStyleSheet("background-color: white;");
    QWidget* widget = GetParam().make(&parent);
    widget->setStyleSheet("background-color: white; border: none;");
    widget->setAttribute(Qt::WA_StyledBackground);
    // The square covers x and y from 40 to 79. The samples at 38 and 81 therefore both lie two
    // pixels outside an edge, within the blur radius of 10, while (5, 5) is far enough away to
    // stay white.
    widget->setGeometry(40, 40, 40, 40);
    parent.show();
    QApplication::processEvents();
    const QImage image = parent.grab().toImage();
    const int background = grey(image.pixel(5, 5));
    EXPECT_EQ(background, 255);
    // Just outside each edge the shadow darkens the white ground, by the same amount on every side.
    const int left = grey(image.pixel(38, 60));
    EXPECT_LT(left, background - 10);
    EXPECT_NEAR(grey(image.pixel(81, 60)), left, 6);
    EXPECT_NEAR(grey(image.pixel(60, 38)), left, 6);
    EXPECT_NEAR(grey(image.pixel(60, 81)), left, 6);
    EXPECT_EQ(grey(image.pixel(60, 60)), 255);
}

// GoogleTest accepts letters, digits and underscores in a generated test name, which the class
// names satisfy.
INSTANTIATE_TEST_SUITE_P(Kinds, ShadowedWidget,
                         ::testing::Values(ShadowedKind{"FrameWithShadow", [](QWidget* p) { return new FrameWithShadow(p); }},
                                           ShadowedKind{"ButtonWithShadow", [](QWidget* p) { return new ButtonWithShadow(p); }},
                                           ShadowedKind{"CheckBoxWithShadow",
                                                        [](QWidget* p) { return new CheckBoxWithShadow(p); }}),
                         [](const ::testing::TestParamInfo<ShadowedKind>& info) { return info.param.name; });

TEST(ShadowedWidgetTest, BehaveAsTheirBaseClasses)
{
    QWidget window;
    window.resize(300, 200);
    auto* frame = new FrameWithShadow(&window);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    EXPECT_EQ(frame->frameShape(), QFrame::StyledPanel);
    EXPECT_EQ(frame->frameShadow(), QFrame::Raised);

    auto* button = new ButtonWithShadow(&window);
    button->setGeometry(10, 10, 60, 30);
    auto* box = new CheckBoxWithShadow(&window);
    box->setText("Overlay");
    box->setGeometry(100, 10, 60, 30);
    window.show();
    QApplication::processEvents();

    QSignalSpy clicked(button, &QPushButton::clicked);
    // With no position given, the click lands on the widget's centre.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);

    QSignalSpy states(box, &QCheckBox::stateChanged);
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(box->isChecked());
    // Asserted, since the lines below index both recorded emissions.
    ASSERT_EQ(states.count(), 2);
    EXPECT_EQ(states.at(0).at(0).toInt(), Qt::Checked);
    EXPECT_EQ(states.at(1).at(0).toInt(), Qt::Unchecked);
}
