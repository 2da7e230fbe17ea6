// "Tools" → "Fitting" of the main window: the guard of an empty histogram
// buffer and the one fitting window.
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/ui/tfmain.h"
#include "common/ini_file.h"
#include "support/temp_folder.h"

namespace grainex::ui {
namespace {

namespace fs = std::filesystem;

// Clicks the button of the next message box whose caption starts with
// answer, and keeps the box's title and text.
class GuardAnswer {
public:
    explicit GuardAnswer(QString answer) : answer_(std::move(answer))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { watch(); });
        timer_.start(10);
    }
    QString title, text;

private:
    void watch()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !title.isEmpty())
            return;
        title = box->windowTitle();
        text = box->text();
        for (QAbstractButton* button : box->buttons())
            if (button->text().startsWith(answer_))
                QTimer::singleShot(0, button, &QAbstractButton::click);
    }
    QString answer_;
    QTimer timer_;
};

class FittingMenuTest : public grainex::testing::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        const fs::path config = folder_ / "config" / "grainex64.ini";
        const fs::path engine = folder_ / "engine.sh";
        std::ofstream(engine) << "#!/bin/sh\n";
        fs::permissions(engine, fs::perms::owner_all);
        IniFile ini;
        ini.writeString("aux", "fitrunnerDir", engine.string());
        std::string error;
        fs::create_directories(config.parent_path());
        ASSERT_TRUE(ini.save(config, error)) << error;
        window_ = std::make_unique<TFMain>();
        ASSERT_TRUE(window_->readConfig(config, {folder_, folder_ / "program", folder_ / "tmp"}));
    }
    void TearDown() override
    {
        window_.reset();
        TempFolderTest::TearDown();
    }
    QList<TFcmpExp*> fitWindows() const { return window_->findChildren<TFcmpExp*>(); }
    void openFitting() { window_->findChild<QAction*>("MIfitting")->trigger(); }

    std::unique_ptr<TFMain> window_;
};

TEST_F(FittingMenuTest, AnEmptyBufferAsksFirstAndOnlyIgnoreOpensTheWindow)
{
    const QAction* item = window_->findChild<QAction*>("MIfitting");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence("Ctrl+F"));
    {
        GuardAnswer stop("STOP the action");
        openFitting();
        EXPECT_EQ(stop.title, "Warning");
        EXPECT_EQ(stop.text, "The PDH/RDH buffer is empty. What is your decision?");
        EXPECT_TRUE(fitWindows().isEmpty());
    }
    {
        GuardAnswer ignore("IGNORE the warning");
        openFitting();
    }
    ASSERT_EQ(fitWindows().size(), 1);
    EXPECT_FALSE(fitWindows()[0]->Bstart->isEnabled());
    // The menu shows the window there is: no second one, no question.
    GuardAnswer none("IGNORE");
    openFitting();
    EXPECT_TRUE(none.title.isEmpty());
    EXPECT_EQ(fitWindows().size(), 1);

    fitWindows()[0]->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(fitWindows().isEmpty());
    openFitting();
    EXPECT_EQ(none.title, "Warning");
    EXPECT_EQ(fitWindows().size(), 1);
}

}  // namespace
}  // namespace grainex::ui
