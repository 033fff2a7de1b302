/*
 * Checks the two exception types and the logger they report to. Constructing an exception can
 * write one line to the logger, which is shared by the whole process, so the fixture installs a
 * capturing sink before each test and removes it afterwards. The tests then compare the captured
 * lines with the texts the exceptions return.
 */
#include "QRVTools/src/Exception.h"
#include "QRVTools/src/FeatureHelperException.h"
#include "QRVTools/src/Logger.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <string>
#include <vector>

namespace {

class CapturingLogger : public QRV::Tools::Logger
{
public:
    void Log(const std::string& text) override { m_lines.push_back(text); }
    std::vector<std::string> m_lines;
};

class LoggerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fixture keeps its own pointer so that the tests can read the captured lines while
        // the logger uses the same object.
        m_sink = boost::make_shared<CapturingLogger>();
        QRV::Tools::Logger::SetLogger(m_sink);
    }
    void TearDown() override { QRV::Tools::Logger::ResetLogger(); }

    boost::shared_ptr<CapturingLogger> m_sink;
};

struct ErrorCase
{
    std::string text;
    // Selects the exception type to throw; code reaches the exception only when this is true.
    bool feature;
    LmrErrorType code;
    std::string toString;
};

} // namespace

TEST(ExceptionTest, MessageAndToStringThroughTheBase)
{
    const std::vector<ErrorCase> cases = {
        {"Could not get file size.", true, LmrErrorNotFound, "Could not get file size. (Error code: -3)"},
        {"Device gone.", true, LmrErrorDeviceNotOpen, "Device gone. (Error code: -5)"},
        {"Odd.", true, static_cast<LmrErrorType>(7), "Odd. (Error code: 7)"},
        {"Invalid file name found.", false, LmrErrorSuccess, "Invalid file name found."},
    };
    for (const ErrorCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        try
        {
            if (c.feature)
            {
                throw QRV::FeatureHelper::Exception(c.text, c.code);
            }
            throw QRV::System::Exception(c.text, true);
        }
        catch (const QRV::System::Exception& e)
        {
            EXPECT_EQ(c.text, e.GetMessage());
            EXPECT_EQ(c.toString, e.ToString());
            const auto* feature = dynamic_cast<const QRV::FeatureHelper::Exception*>(&e);
            ASSERT_EQ(c.feature, feature != nullptr);
            if (feature)
            {
                EXPECT_EQ(c.code, feature->GetError());
            }
        }
    }
}

TEST_F(LoggerFixture, EachErrorLogsOnceWithoutCodeAndCopiesLogNothing)
{
    QRV::System::Exception base("Invalid file name found.", true);
    QRV::FeatureHelper::Exception feature("Could not get file size.", LmrErrorNotFound);
    // Must hold before the lines are indexed. The logged text has the "Exception: " prefix but not
    // the error code, which appears only in ToString.
    ASSERT_EQ(2u, m_sink->m_lines.size());
    EXPECT_EQ("Exception: Invalid file name found.", m_sink->m_lines[0]);
    EXPECT_EQ("Exception: Could not get file size.", m_sink->m_lines[1]);

    // Copying must not log again, or an error copied while being thrown would show up twice.
    QRV::System::Exception baseCopy(base);
    QRV::FeatureHelper::Exception featureCopy(feature);
    EXPECT_EQ(2u, m_sink->m_lines.size());
    EXPECT_EQ(-3, featureCopy.GetError());
    EXPECT_EQ("Could not get file size. (Error code: -3)", featureCopy.ToString());
    EXPECT_EQ("Invalid file name found.", baseCopy.ToString());
}

TEST_F(LoggerFixture, UnloggedErrorReachesNoSink)
{
    // The second argument decides whether construction writes to the logger.
    QRV::System::Exception quiet("Quiet.", false);
    EXPECT_TRUE(m_sink->m_lines.empty());
}

TEST_F(LoggerFixture, LogEntryAppendsCalled)
{
    QRV::Tools::Logger::LogEntry("Open");
    ASSERT_EQ(1u, m_sink->m_lines.size());
    EXPECT_EQ("Open called", m_sink->m_lines[0]);
}

TEST_F(LoggerFixture, EmptySinkIsRefusedAndOldSinkStays)
{
    try
    {
        QRV::Tools::Logger::SetLogger(boost::shared_ptr<QRV::Tools::Logger>());
        // Records the failure and returns from the test; it does not throw, so the handler below
        // is not entered.
        FAIL() << "no error raised";
    }
    catch (const QRV::System::Exception& e)
    {
        EXPECT_EQ("No logger passed.", e.GetMessage());
    }
    EXPECT_TRUE(QRV::Tools::Logger::IsLoggerSet());
    // The refusal itself was logged to the sink that stayed installed.
    ASSERT_EQ(1u, m_sink->m_lines.size());
    // Building the refusal's exception logs one line, which could arrive here only if the old sink
    // was still in place.
    EXPECT_EQ("Exception: No logger passed.", m_sink->m_lines[0]);
    QRV::Tools::Logger::LogMessage("still here");
    EXPECT_EQ("still here", m_sink->m_lines.back());
}

TEST(LoggerTest, IsLoggerSetFollowsSetAndReset)
{
    // Needs a process without a sink, so it runs outside the fixture and depends on earlier tests
    // having reset theirs.
    EXPECT_FALSE(QRV::Tools::Logger::IsLoggerSet());
    QRV::Tools::Logger::SetLogger(boost::make_shared<CapturingLogger>());
    EXPECT_TRUE(QRV::Tools::Logger::IsLoggerSet());
    QRV::Tools::Logger::ResetLogger();
    EXPECT_FALSE(QRV::Tools::Logger::IsLoggerSet());
    // No sink: building an error still works and goes nowhere.
    QRV::System::Exception e("Nobody listens.", true);
    EXPECT_EQ("Nobody listens.", e.GetMessage());
}
