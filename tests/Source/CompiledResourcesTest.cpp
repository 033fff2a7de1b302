/*
 * Checks that the pictures and the font compiled into the program can be found and decoded.
 * Picture names come from three sides: a scan of the application's source text, a walk through the
 * resource directory, and tables of expected sizes. They meet in loads(), which decides by
 * extension how a picture is decoded, and sizeOf() then measures the pictures of the tables. The
 * spinner and the font have tests of their own.
 */
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QMovie>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

// TarvelloAppTests never calls Tarvello::InitResources(): linking TarvelloApp is enough.

namespace {

const QString ICONS = ":/icons/resources/";

// Named by a style sheet of the settings panel but deliberately not compiled in, so that the
// combo boxes' down arrows draw no picture.
const QSet<QString> NOT_COMPILED_IN = {"triangle.png"};

QString sourceTree()
{
    return QString::fromUtf8(TARVELLO_SOURCE_DIR);
}

// Every ":/icons/resources/<name>" in the application's sources, headers and forms; the names may
// hold spaces and stop at the extension.
QSet<QString> namedIcons()
{
    // The lazy +? ends a name at the first known extension, where a greedy match could run on to a
    // later one. From ":/icons/resources/Group 37.svg" the capture is "Group 37.svg". A slash is
    // not an allowed character, so a name in a subfolder gives no match.
    const QRegularExpression path(":/icons/resources/([A-Za-z0-9 _.-]+?\\.(?:png|svg|gif))");
    QSet<QString> names;
    QDirIterator files(sourceTree() + "/Source", {"*.cpp", "*.h", "*.ui"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns
        // a set. A file that does not open fails the test and the scan goes on.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QString content = QString::fromUtf8(file.readAll());
        for (auto match = path.globalMatch(content); match.hasNext();) {
            names.insert(match.next().captured(1));
        }
    }
    return names;
}

bool loads(const QString& name)
{
    const QString path = ICONS + name;
    if (name.endsWith(".gif")) {
        // A still picture is refused, as more than one frame is needed. The jump to frame 0 comes
        // before currentImage(), which has no picture until a frame is decoded.
        QMovie movie(path);
        return movie.isValid() && movie.frameCount() > 1 && movie.jumpToFrame(0) && !movie.currentImage().isNull();
    }
    // An SVG has to pass twice, in the renderer here and then as a QImage below, which goes
    // through Qt's image format plugins.
    if (name.endsWith(".svg") && !QSvgRenderer(path).isValid()) {
        return false;
    }
    return !QImage(path).isNull();
}

// For an SVG the size is the one the document states, for a GIF that of its first frame. A picture
// that cannot be read raises no error here, so the caller checks loads() first.
QSize sizeOf(const QString& name)
{
    if (name.endsWith(".svg")) {
        return QSvgRenderer(ICONS + name).defaultSize();
    }
    if (name.endsWith(".gif")) {
        QMovie movie(ICONS + name);
        movie.jumpToFrame(0);
        return movie.currentImage().size();
    }
    return QImage(ICONS + name).size();
}

} // namespace

TEST(CompiledResourcesTest, EveryIconThatTheApplicationNamesLoads)
{
    const QSet<QString> named = namedIcons();
    // The scan itself must work: these are named by the message dialog and the defect list.
    for (const char* known : {"close.png", "logo-taskbar.png", "edit.png", "delete.png"}) {
        EXPECT_TRUE(named.contains(known)) << known;
    }
    for (const QString& name : named) {
        if (NOT_COMPILED_IN.contains(name)) {
            // An excluded name must really be absent, so the exclusion fails as soon as the
            // picture is compiled in.
            EXPECT_FALSE(QFile::exists(ICONS + name)) << name.toStdString();
            continue;
        }
        EXPECT_TRUE(QFile::exists(ICONS + name)) << "missing " << name.toStdString();
        EXPECT_TRUE(loads(name)) << "does not load: " << name.toStdString();
    }
}

TEST(CompiledResourcesTest, EveryCompiledInIconLoads)
{
    int count = 0;
    for (QDirIterator it(ICONS); it.hasNext(); ++count) {
        const QString name = QFileInfo(it.next()).fileName();
        EXPECT_TRUE(loads(name)) << name.toStdString();
    }
    // Without a lower bound an empty directory would pass, since the loop would not run once. More
    // pictures than 54 are allowed.
    EXPECT_GE(count, 54);
}

// Sizes the forms give, exactly, and the widgets the other pictures must fit into.
struct IconSize
{
    const char* name;
    int width;
    int height;
    // True asks for exactly width x height; false makes them upper limits and asks for at least
    // half the height.
    bool exact;
};

class IconSizeTest : public ::testing::TestWithParam<IconSize>
{
};

// Google Test accepts only letters, digits and underscores in a test name, so "Group 37.svg"
// becomes "Group_37_svg". Names must stay distinct after the replacement.
std::string iconTestName(const ::testing::TestParamInfo<IconSize>& info)
{
    std::string name = info.param.name;
    for (char& c : name) {
        if (!isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

TEST_P(IconSizeTest, MatchesTheFormThatShowsIt)
{
    const IconSize& icon = GetParam();
    ASSERT_TRUE(loads(icon.name)) << icon.name;
    const QSize size = sizeOf(icon.name);
    if (icon.exact) {
        EXPECT_EQ(size, QSize(icon.width, icon.height)) << icon.name;
    } else {
        EXPECT_LE(size.width(), icon.width) << icon.name;
        EXPECT_LE(size.height(), icon.height) << icon.name;
        // Integer division: a limit of 20 accepts heights from 10 to 20. The width has no lower
        // limit, so a narrow picture passes.
        EXPECT_GE(size.height(), icon.height / 2) << icon.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stated, IconSizeTest,
    ::testing::Values(IconSize{"logo-taskbar.png", 256, 256, true}, IconSize{"close.png", 15, 13, true},
                      IconSize{"lumra-defect-logo.png", 240, 20, true}, IconSize{"welcome_img.svg", 144, 109, true},
                      IconSize{"Group 37.svg", 52, 36, true}, IconSize{"Group 43.svg", 52, 36, true},
                      IconSize{"Group 29.svg", 52, 36, true}, IconSize{"Group 35.svg", 52, 36, true},
                      IconSize{"Group 39.svg", 52, 36, true}, IconSize{"Group 38.svg", 220, 144, true},
                      IconSize{"Group 46.svg", 341, 179, true}, IconSize{"Group 20.svg", 226, 88, true},
                      IconSize{"Group 48.svg", 250, 123, true}, IconSize{"Group 34.svg", 145, 70, true}),
    iconTestName);

INSTANTIATE_TEST_SUITE_P(
    FitTheirWidget, IconSizeTest,
    ::testing::Values(IconSize{"minimize.png", 20, 20, false}, IconSize{"maximaze.png", 20, 20, false},
                      IconSize{"triangle-copy-3.png", 14, 14, false}, IconSize{"round-info-button.png", 20, 20, false},
                      IconSize{"refresh-copy.png", 20, 20, false}, IconSize{"copy.png", 20, 20, false},
                      IconSize{"paste-contents.png", 20, 20, false}, IconSize{"add-square-button.png", 20, 20, false},
                      IconSize{"group6.png", 20, 20, false}, IconSize{"delete-copy.png", 20, 20, false},
                      IconSize{"group-13.png", 24, 24, false}, IconSize{"group-13-copy.png", 24, 24, false},
                      IconSize{"camera.png", 48, 32, false}, IconSize{"import-copy.png", 48, 32, false},
                      IconSize{"options-copy.png", 48, 32, false}, IconSize{"Vector.png", 48, 32, false},
                      IconSize{"select-copy.png", 48, 32, false}, IconSize{"grab.png", 48, 32, false},
                      IconSize{"fill-65.png", 48, 32, false}, IconSize{"pixel-list.png", 48, 32, false},
                      IconSize{"overlay-turn-on.png", 60, 32, false}, IconSize{"overlay-turn-off.png", 60, 32, false},
                      IconSize{"play-ico-copy.png", 60, 32, false}, IconSize{"play-ico.png", 60, 32, false},
                      IconSize{"overview.png", 60, 32, false}, IconSize{"power.png", 24, 24, false},
                      IconSize{"power-copy.png", 24, 24, false}, IconSize{"repeat.png", 24, 24, false},
                      IconSize{"repeat-copy.png", 24, 24, false}, IconSize{"loop.png", 24, 24, false},
                      IconSize{"loop-copy.png", 24, 24, false}, IconSize{"Done.svg", 100, 100, false},
                      IconSize{"spinner-grey.gif", 100, 100, false}, IconSize{"Path Copy 3.svg", 16, 16, false},
                      IconSize{"Path Copy 4.svg", 16, 16, false}, IconSize{"camera-icon.png", 32, 32, false},
                      IconSize{"group-14.png", 32, 32, false}, IconSize{"edit.png", 20, 20, false},
                      IconSize{"delete.png", 20, 20, false}),
    iconTestName);

TEST(CompiledResourcesTest, SpinnerTurnsWithATransparentGround)
{
    QMovie movie(ICONS + "spinner-grey.gif");
    ASSERT_TRUE(movie.isValid());
    ASSERT_TRUE(movie.jumpToFrame(0));
    const QImage first = movie.currentImage();
    // Steps frame by frame to the middle of the loop; with 12 frames it takes 6 steps and ends on
    // frame 6.
    for (int frame = 0; frame < movie.frameCount() / 2; ++frame) {
        ASSERT_TRUE(movie.jumpToNextFrame());
    }
    const QImage half = movie.currentImage();
    EXPECT_NE(first, half);
    EXPECT_EQ(qAlpha(first.pixel(0, 0)), 0);
    // The middle is checked as well as the corner, because a filled disc would pass with the
    // corner alone.
    EXPECT_EQ(qAlpha(first.pixel(first.width() / 2, first.height() / 2)), 0);
}

TEST(CompiledResourcesTest, OpenSansBoldRegistersAsTheApplicationFont)
{
    // Qt returns -1 when the font cannot be loaded. The registration holds for the whole process,
    // so the id is kept to undo it at the end.
    const int id = QFontDatabase::addApplicationFont(":/fonts/fonts/OpenSans-Bold.ttf");
    ASSERT_NE(id, -1);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    ASSERT_TRUE(families.contains("Open Sans"));
    EXPECT_TRUE(QFontDatabase().styles("Open Sans").contains("Bold"));
    QFontDatabase::removeApplicationFont(id);
}
