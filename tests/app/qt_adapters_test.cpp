// The small adapters between the core and Qt: text both ways, the queue to
// the user-interface thread, the object names tests find widgets by, and
// the document's changes as signals.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <string>
#include <thread>

using namespace std::string_literals;

#include "data/SonarkDoc.h"
#include "gui/kit/DocumentSignals.h"
#include "gui/kit/ObjectNames.h"
#include "gui/kit/QtUiQueue.h"
#include "gui/paint/QtText.h"
#include "resources/StringIds.h"
#include "streamio/StreamRegistry.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

namespace {

// The string holds a letter from Latin-1, a sign from the Basic Multilingual Plane, a character
// outside it (a surrogate pair in UTF-16) and an embedded NUL; the s suffix keeps the NUL and the
// trailing "x" in the std::u16string instead of ending the literal there.
TEST(QtText, RoundTripsEveryCodeUnit)
{
    const std::u16string text = u"Mu\u00DF \u00B5s \U0001F600 \0x"s;
    EXPECT_EQ(FromQString(ToQString(text)), text);
    EXPECT_EQ(LoadString(StringId::mainWindowTitle), QStringLiteral("Zelvar Sonarklink"));
}

TEST(QtUiQueue, CallsFromAnotherThreadRunOnTheQueuesThreadInOrder)
{
    CQtUiQueue queue;
    std::vector<int> order;
    std::thread::id ranOn;
    // Posting from a second thread and joining it before any check shows the calls are not run by
    // the poster: they wait for the event loop of the thread that owns the queue.
    std::thread poster([&] {
        for (int i = 0; i < 3; ++i)
            queue.Post([&order, &ranOn, i] {
                order.push_back(i);
                ranOn = std::this_thread::get_id();
            });
    });
    poster.join();
    EXPECT_TRUE(order.empty());  // nothing runs until the event loop does
    // qWaitFor spins this thread's event loop, which is what runs the posted calls in their
    // posting order.
    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(ObjectNames, NamesAndAccessibleLabels)
{
    QPushButton button(QStringLiteral("&Add all objects (%1)"));
    // The id becomes the object name behind a "c", and the text without its mnemonic ampersand
    // becomes the accessible name; the "%1" placeholder is kept as it is.
    NameControl(&button, 1084, button.text());
    EXPECT_EQ(button.objectName(), QStringLiteral("c1084"));
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Add all objects (%1)"));
    QAction action(QStringLiteral("Select all\t(Ctrl+A)"));
    NameAction(&action, 1054);
    EXPECT_EQ(action.objectName(), QStringLiteral("cmd1054"));
    // "&&" turns into one literal "&", a single "&" is dropped, and everything from the tab on
    // (the shortcut text) is cut.
    EXPECT_EQ(PlainLabel(QStringLiteral("Fish && &Chips\tF5")), QStringLiteral("Fish & Chips"));
}

TEST(DocumentSignals, ChangesArriveAsSignals)
{
    StreamIO::InitStreams();
    testsupport::TempDir dir;
    testsupport::ScriptedUi ui;
    CSonarkDoc doc(dir.Path() / "curves", ui);
    CDocumentSignals signals(doc);
    QSignalSpy modified(&signals, &CDocumentSignals::modifiedChanged);
    QSignalSpy any(&signals, &CDocumentSignals::changed);
    doc.SetModified(true);
    EXPECT_EQ(modified.count(), 1);
    EXPECT_GE(any.count(), 1);
}

}  // namespace
