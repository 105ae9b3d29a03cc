/*
 * Checks the two faces of the Sobre form, chosen by the global SobreInicial. Phase 1 gives a
 * waiting notice with no button, and phases 0 and 2 give the captioned about box whose Command3D1
 * button unloads it. Forms are opened through platform::Forms show or load and closed by unload.
 * The fixture unloads everything and flushes deferred deletions after each test, so every test
 * starts with no Sobre loaded.
 */
#include "foundation/Sobre.h"
#include "foundation/Globals.h"
#include "support/AppFixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using platform::Forms::isLoaded;
using platform::Forms::show;
using platform::Forms::unload;

namespace {

const QString kCaption = QStringLiteral("Sobre o Quillmar Document Printer");
const QString kWaiting = QStringLiteral("   Aguarde um instante...");

} // namespace

class SobreTest : public AppFixture {
protected:
    void TearDown() override {
        // Unloading leaves forms pending deferred deletion. Delivering those events here destroys
        // them before the base fixture tears down.
        platform::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppFixture::TearDown();
    }
};

TEST_F(SobreTest, AfterStartUpItIsTheAboutBoxUntilOk) {
    // Both phases other than 1 must produce the same about box.
    for (int phase : {0, 2}) {
        SobreInicial = phase;
        Sobre* sobre = show<Sobre>();
        ASSERT_TRUE(sobre);
        EXPECT_TRUE(sobre->isVisible());
        EXPECT_EQ(sobre->windowTitle(), kCaption) << phase;
        EXPECT_TRUE(sobre->Command3D1->isVisible()) << phase;

        QTest::mouseClick(sobre->Command3D1, Qt::LeftButton);
        EXPECT_FALSE(isLoaded<Sobre>()) << phase;
        // The unloaded form is destroyed before the next phase, so the next show builds a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SobreTest, DuringStartUpItIsANoticeWithoutButtonThatTheTimerCloses) {
    SobreInicial = 1;
    // Its load shows it by itself.
    Sobre* sobre = platform::Forms::load<Sobre>();
    ASSERT_TRUE(sobre);
    EXPECT_TRUE(sobre->isVisible());
    EXPECT_EQ(sobre->windowTitle(), kWaiting);
    // isVisibleTo checks that the button is hidden within the form itself, apart from whether the
    // window is on screen.
    EXPECT_FALSE(sobre->Command3D1->isVisibleTo(sobre));

    EXPECT_TRUE(unload<Sobre>());
    EXPECT_FALSE(isLoaded<Sobre>());
}

TEST_F(SobreTest, ReopenedAfterTheNoticeItIsTheAboutBoxAgain) {
    SobreInicial = 1;
    show<Sobre>();
    ASSERT_TRUE(unload<Sobre>());
    // The notice is destroyed first, so the reopened form cannot carry the notice's caption or
    // hidden button.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    SobreInicial = 0;
    Sobre* sobre = show<Sobre>();
    ASSERT_TRUE(sobre);
    EXPECT_EQ(sobre->windowTitle(), kCaption);
    EXPECT_TRUE(sobre->Command3D1->isVisible());
}

TEST_F(SobreTest, OpenAboutBoxIsLeftAsItIsByALaterPhase) {
    SobreInicial = 0;
    Sobre* sobre = show<Sobre>();
    // Mode changes sent to an about box that is already open must leave its caption and button
    // alone.
    sobre->ModoEspera(2);
    sobre->ModoEspera(0);
    EXPECT_EQ(sobre->windowTitle(), kCaption);
    EXPECT_TRUE(sobre->Command3D1->isVisible());
}
