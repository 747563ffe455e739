#include "view_test_support.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace qb::test {

namespace {

// One application for the whole program, made before the first test and
// gone after the last.
class TApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // ctest sets the offscreen platform; a run by hand gets it too
        // unless it names another.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "qb_view_tests";
        static char* argv[] = {name, nullptr};
        FApplication = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { FApplication.reset(); }

private:
    std::unique_ptr<QApplication> FApplication;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new TApplicationEnvironment);

} // namespace

std::unique_ptr<THtPanel> ShownPanel(UStringView Html, int Width, int Height)
{
    auto panel = std::make_unique<THtPanel>();
    panel->setFrameShape(QFrame::NoFrame);
    panel->resize(Width, Height);
    panel->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    panel->SetHTML(Html);
    ProcessEvents();
    return panel;
}

void ProcessEvents()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace qb::test
