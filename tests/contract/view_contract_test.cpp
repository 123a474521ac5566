// The view contract, run on each backend (see view_contract.h): edit and
// tree notifications, owner drawing on request, moving and showing items,
// beeps and the wait cursor, invalidation, the posted-message queue and the
// cursor the mouse asks for.
#include <string>
#include <vector>

#include "view_contract.h"

namespace view_contract {
namespace {

using namespace test_templates;

// ---- edits ------------------------------------------------------------------------------

TEST_F(ViewContract, SettingAnEditsTextNotifiesAtOnceEvenWhenUnchanged) {
    // Each entry is the running total of change notifications, since nothing clears the log until
    // the driver starts. One notification per call therefore gives 1, 2, 3, and a skipped second
    // "abc" would give 1, 1, 2.
    std::vector<size_t> changesAfterEachSet;
    std::string textSeenInHandler;
    dialog.onInit = [&](qv::DialogView& view) {
        for (const char* text : {"abc", "abc", ""}) {  // also when the text stays the same
            view.SetItemText(kTextEdit, text);
            changesAfterEachSet.push_back(dialog.Count(qv::Msg::Command, kTextEdit, qv::Notify::EditChange));
        }
        return true;
    };
    // Records the text for kNumberEdit only, so the sets of kTextEdit during initialisation leave
    // textSeenInHandler empty. Reading it back through the view inside the handler shows that the
    // new text is in place before the notification arrives.
    dialog.onMessage = [&](qv::DialogView& view, const qv::DialogMessage& m, intptr_t&) {
        if (m.message == qv::Msg::Command && m.code == qv::Notify::EditChange && m.control == kNumberEdit)
            textSeenInHandler = view.GetItemText(m.control);
        // Returning false leaves the message to ContractDialog, whose default ends the dialog on
        // OK. A handler that claimed every message would keep RunConfirmed's dialog open.
        return false;
    };
    RunConfirmed([&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        // Drops the three changes from initialisation and whatever opening the dialog logged, so
        // the counts below start at zero.
        dialog.ClearLog();
        view.SetItemText(kNumberEdit, "34");
        EXPECT_EQ(dialog.Count(qv::Msg::Command, kNumberEdit, qv::Notify::EditChange), 1u)
            << "delivered before SetItemText returns";
        EXPECT_EQ(textSeenInHandler, "34");
        view.SetItemText(kNumberEdit, "34");
        view.SetItemText(kLabel, "Steps:");  // statics do not notify
        // Two in total: one for each set of "34", although the second changes nothing. The label
        // adds none.
        EXPECT_EQ(dialog.Count(qv::Msg::Command, kNumberEdit, qv::Notify::EditChange), 2u);
        EXPECT_EQ(dialog.Count(qv::Msg::Command, kLabel), 0u);
        if (kSimulated) EXPECT_EQ(dialog.log.size(), 2u);
        EXPECT_EQ(view.GetItemText(kLabel), "Steps:");

        // The caret goes to the start; SelectAllText selects everything.
        EXPECT_EQ(EditSelection(view, kNumberEdit).end, 0);
        // The selection is a half-open range of character positions, so all of "34" is start 0 and
        // end 2.
        view.SelectAllText(kNumberEdit);
        EXPECT_EQ(EditSelection(view, kNumberEdit).start, 0);
        EXPECT_EQ(EditSelection(view, kNumberEdit).end, 2);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(changesAfterEachSet, (std::vector<size_t>{1, 2, 3}));
}

// ---- the focus ---------------------------------------------------------------------------

TEST_F(ViewContract, AnEditLosingTheFocusHearsOfItAfterTheMove) {
    // Starts at a value the handler has not written, so the comparison with kTree below needs a
    // real notification.
    int32_t focusDuringKillFocus = -1;
    dialog.onMessage = [&](qv::DialogView& view, const qv::DialogMessage& m, intptr_t&) {
        if (m.message == qv::Msg::Command && m.code == qv::Notify::EditKillFocus)
            focusDuringKillFocus = view.GetFocusItem();
        return false;
    };
    // Counts the edit's losses of focus since the last ClearLog.
    auto killFocus = [&](int32_t edit) { return dialog.Count(qv::Msg::Command, edit, qv::Notify::EditKillFocus); };
    RunConfirmed([&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        user.FocusItem(kTextEdit);
        EXPECT_EQ(killFocus(kTextEdit), 0u);
        dialog.ClearLog();
        view.SetFocusItem(kTree);
        EXPECT_EQ(killFocus(kTextEdit), 1u);
        // The handler asked for the focus while the notification was being delivered and already
        // saw the tree: the focus moves first and the edit hears of it afterwards.
        EXPECT_EQ(focusDuringKillFocus, kTree);
        if (kSimulated) EXPECT_EQ(dialog.log.size(), 1u);
        view.SetFocusItem(kTree);  // already there: nothing

        // Goes from the tree to the edit, so this step must log no loss of focus. Reaching an edit
        // as the user does also selects its text, which the next checks rely on.
        user.FocusItem(kNumberEdit);
        EXPECT_EQ(view.GetFocusItem(), kNumberEdit);
        EXPECT_EQ(EditSelection(view, kNumberEdit).start, 0);
        EXPECT_EQ(EditSelection(view, kNumberEdit).end, 2) << "the whole of \"12\" is selected";
        view.SetFocusItem(kTextEdit);
        EXPECT_EQ(killFocus(kNumberEdit), 1u);
        // One from kTextEdit and one from kNumberEdit since the log was cleared; leaving the tree
        // in between adds nothing.
        EXPECT_EQ(dialog.Count(qv::Msg::Command, qv::kAnyControl, qv::Notify::EditKillFocus), 2u)
            << "only edits notify";
        if (kSimulated) EXPECT_EQ(dialog.log.size(), 2u);
        user.Click(qv::kIdOk);
    });
}

// A window token stands for the window that holds the focus. The test takes the tokens of two
// controls, then hands them back in turn and checks by control identifier where the focus went.
TEST_F(ViewContract, FocusWindowTokensNameAControlAndGiveTheFocusBack) {
    RunConfirmed([&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        view.SetFocusItem(kTextEdit);
        const qv::WindowToken edit = view.GetFocusWindow();
        view.SetFocusItem(kTree);
        EXPECT_EQ(view.GetFocusItem(), kTree);
        const qv::WindowToken tree = view.GetFocusWindow();
        EXPECT_NE(edit, 0u);
        EXPECT_NE(edit, tree);

        view.SetFocusWindow(edit);
        EXPECT_EQ(view.GetFocusItem(), kTextEdit);
        // Flipping bits of a real token gives a value that certainly differs from the tree's. The
        // focus is on the edit at this point, so a wrong move to the tree would show.
        view.SetFocusWindow(tree ^ 0x5A5A0000);  // no such window: nothing changes
        EXPECT_EQ(view.GetFocusItem(), kTextEdit);
        view.SetFocusWindow(0);  // none to give it back to: it stays
        EXPECT_EQ(view.GetFocusItem(), kTextEdit);
        view.SetFocusWindow(tree);
        EXPECT_EQ(view.GetFocusItem(), kTree);
        user.Click(qv::kIdOk);
    });
}

// Clicking kNestButton runs a second dialog of the same template from inside the outer dialog's
// message handler. Both dialogs are then open at once with the same control identifiers, so only
// the window tokens can tell their trees apart. The nested initialisation puts the questions and
// the outer driver checks the answers once the nested dialog has closed.
TEST_F(ViewContract, IsChildWindowKnowsTheDialogsOwnWindowsOnly) {
    ContractDialog nested;
    qv::WindowToken outerTree = 0;
    // Each flag starts at the opposite of what is expected, so the checks fail if the nested
    // dialog never reaches its initialisation.
    bool nestedOwnsItsTree = false, nestedOwnsOuterTree = true, outerOwnsNestedTree = true;
    nested.onInit = [&](qv::DialogView& view) {
        view.SetFocusItem(kTree);
        const qv::WindowToken nestedTree = view.GetFocusWindow();
        nestedOwnsItsTree = view.IsChildWindow(nestedTree);
        nestedOwnsOuterTree = view.IsChildWindow(outerTree);
        outerOwnsNestedTree = dialog.view->IsChildWindow(nestedTree);
        // False follows the Win32 convention for an initialisation that has placed the focus
        // itself; true would ask for the default focus.
        return false;
    };
    int32_t nestedResult = 0;
    dialog.onMessage = [&](qv::DialogView&, const qv::DialogMessage& m, intptr_t&) {
        // The nested run is modal and returns only when that dialog has ended, so nestedResult is
        // set by the time the outer Click returns. The nested driver leaves with Cancel, which
        // keeps its result distinct from the outer dialog's OK.
        if (m.message == qv::Msg::Command && m.control == kNestButton)
            nestedResult = RunContractDialog(nested, [](qv::UserRobot& inner) { inner.Click(qv::kIdCancel); });
        return false;
    };
    RunConfirmed([&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        view.SetFocusItem(kTree);
        // Must be set before the click below, because the nested initialisation reads it through
        // its capture.
        outerTree = view.GetFocusWindow();
        EXPECT_TRUE(view.IsChildWindow(outerTree));
        user.Click(kNestButton);
        EXPECT_EQ(nestedResult, qv::kIdCancel);
        EXPECT_TRUE(nestedOwnsItsTree);
        EXPECT_FALSE(nestedOwnsOuterTree);
        EXPECT_FALSE(outerOwnsNestedTree) << "a nested dialog's windows are not the outer's";

        if (kSimulated) {
            // The headless view gives the focus of a control it hides to the
            // dialog window itself (Wine gives it to another control; the
            // Win32 tests check the dialog's own window directly).
            view.SetFocusItem(kTree);
            view.ShowItem(kTree, false);
            const qv::WindowToken dialogWindow = view.GetFocusWindow();
            ASSERT_NE(dialogWindow, 0u);
            EXPECT_FALSE(view.IsChildWindow(dialogWindow)) << "a dialog is not its own child";
        }
        EXPECT_FALSE(view.IsChildWindow(0));
        EXPECT_FALSE(view.IsChildWindow(outerTree ^ 0x5A5A0000));
        user.Click(qv::kIdOk);
    });
}

// ---- clicks ------------------------------------------------------------------------------

TEST_F(ViewContract, HiddenAndDisabledControlsCannotBeUsed) {
    RunConfirmed([&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        // Remembered so that the check after the attempts can show that none of them moved the
        // focus, not merely that it missed the hidden button.
        const int32_t focus = view.GetFocusItem();
        dialog.ClearLog();
        user.Click(kDisabledButton);
        user.Click(kHiddenButton);
        user.FocusItem(kHiddenButton);
        user.FocusItem(kHiddenPreview);  // hidden and owner-drawn, as a colour picker
        user.FocusItem(kDisabledButton);
        user.PickColor(kHiddenPreview, 0x00FF00);
        EXPECT_EQ(dialog.Count(qv::Msg::Command), 0u);
        if (kSimulated) EXPECT_TRUE(dialog.log.empty());
        EXPECT_NE(view.GetFocusItem(), kHiddenButton);
        EXPECT_EQ(view.GetFocusItem(), focus);

        // The box must start unchecked, or the toggle below would prove the opposite state.
        EXPECT_FALSE(view.GetCheck(kCheck));
        user.Click(kCheck);
        EXPECT_TRUE(view.GetCheck(kCheck)) << "a click toggles an automatic check box";
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(dialog.Count(qv::Msg::Command, kHiddenButton), 0u);
    EXPECT_EQ(dialog.Count(qv::Msg::Command, kDisabledButton), 0u);
    // The log was last cleared before the attempts, so exactly one click has been counted: the one
    // on the check box.
    EXPECT_EQ(dialog.Count(qv::Msg::Command, kCheck, qv::Notify::ButtonClicked), 1u);
}

// ---- drop-down lists and scroll bars -----------------------------------------------------

TEST_F(ViewContract, DropDownListsKeepEntriesInOrderAndOnlyTheUserNotifies) {
    RunConfirmed([&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        view.ListResetContent(kCombo);
        EXPECT_EQ(view.ListAddEntry(kCombo, "Zeta", 0), 0);
        // Index 1 shows that entries are appended. A sorted list would have put "Alpha" before
        // "Zeta" and answered 0.
        EXPECT_EQ(view.ListAddEntry(kCombo, "Alpha", 0), 1) << "the template's list is not sorted";
        // The headless view refuses an entry for a control that is no list;
        // a Win32 button answers CB_ADDSTRING with 0.
        if (kSimulated) EXPECT_EQ(view.ListAddEntry(qv::kIdOk, "not a list", 0), -1);
        view.ListSetEntryData(kCombo, 1, 77);
        EXPECT_EQ(view.ListGetCount(kCombo), 2);
        EXPECT_EQ(view.ListGetEntryText(kCombo, 1), "Alpha");
        EXPECT_EQ(view.ListGetEntryData(kCombo, 1), 77);
        // A missing entry reads as 0, which is also the data "Zeta" was added with. The data alone
        // cannot tell a missing entry from one that holds 0; the count can.
        EXPECT_EQ(view.ListGetEntryData(kCombo, 5), 0);
        EXPECT_EQ(view.ListGetEntryData(kCombo, -1), 0);
        EXPECT_EQ(view.ListGetSelection(kCombo), -1);
        view.ListSelectEntry(kCombo, 1);
        EXPECT_EQ(view.ListGetSelection(kCombo), 1);
        view.ListSelectEntry(kCombo, 7);
        EXPECT_EQ(view.ListGetSelection(kCombo), -1) << "no entry there: no selection";
        // Covers everything so far: adding, resetting and both selections made by the program,
        // including the one that cleared the selection, have notified nobody.
        EXPECT_EQ(dialog.Count(qv::Msg::Command, kCombo, qv::Notify::ComboSelChange), 0u);

        dialog.ClearLog();
        EXPECT_TRUE(user.ChooseListEntry(kCombo, 0));
        EXPECT_EQ(view.ListGetSelection(kCombo), 0);
        EXPECT_EQ(dialog.Count(qv::Msg::Command, kCombo, qv::Notify::ComboSelChange), 1u);
        if (kSimulated) EXPECT_EQ(dialog.log.size(), 1u);
        // The list holds entries 0 and 1, so index 2 is just past the end. The refusal must leave
        // the selection at 0, which is checked after the hidden case as well.
        EXPECT_FALSE(user.ChooseListEntry(kCombo, 2));
        view.ShowItem(kCombo, false);
        EXPECT_FALSE(user.ChooseListEntry(kCombo, 1)) << "a hidden list cannot be reached";
        EXPECT_EQ(view.ListGetSelection(kCombo), 0);
        view.ListResetContent(kCombo);
        EXPECT_EQ(view.ListGetCount(kCombo), 0);
        EXPECT_EQ(view.ListGetSelection(kCombo), -1);
        user.Click(qv::kIdOk);
    });
}

// Walks one scroll bar through a table of range and position changes and compares what the view
// reports with what the control holds after each. The steps build on each other: a row starts from
// the range and position that the row before it left, so rows cannot be reordered or removed
// without recomputing the expected values after them.
TEST_F(ViewContract, ScrollBarPositionsStayInsideTheirRange) {
    RunConfirmed([&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        EXPECT_EQ(GetScrollRange(view, kScrollBar).maximum, 0) << "a scroll bar control starts empty";
        // One call and the complete state expected after it. For a position step second is unused
        // and minimum and maximum repeat the range already in force.
        struct Step {
            const char* name;
            bool isRange;  // SetScrollRange(first, second), else SetScrollPos(first)
            int32_t first, second;
            int32_t minimum, maximum, position;
            bool simulatedOnly = false;  // the headless view's own rule
        };
        // Setting a range also clamps the position: 700 becomes 256 when the range shrinks to
        // 1..256, and 1 becomes 300 when it moves to 300..400. Going back to 0..999 keeps that
        // 300. The inverted range 10..5 resets everything to 0. The last row spans INT32_MAX + 1,
        // one more than a signed 32-bit value can hold; it stands last so that skipping it on a
        // real backend disturbs no later row.
        const Step steps[] = {
            {"a range", true, 0, 999, 0, 999, 0},
            {"a position inside", false, 500, 0, 0, 999, 500},
            {"a position above", false, 1200, 0, 0, 999, 999},
            {"a position below", false, -3, 0, 0, 999, 0},
            {"the position follows a narrower range", false, 700, 0, 0, 999, 700},
            {"... down", true, 1, 256, 1, 256, 256},
            {"inside it", false, 8, 0, 1, 256, 8},
            {"its end", false, 256, 0, 1, 256, 256},
            {"above it", false, 300, 0, 1, 256, 256},
            {"below it", false, 0, 0, 1, 256, 1},
            {"further below", false, -5, 0, 1, 256, 1},
            {"... up", true, 300, 400, 300, 400, 300},
            {"a range again", true, 0, 999, 0, 999, 300},
            {"a position set without a repaint", false, 995, 0, 0, 999, 995},
            {"an inverted range is empty", true, 10, 5, 0, 0, 0},
            {"the widest range", true, 0, INT32_MAX, 0, INT32_MAX, 0},
            {"the widest range's end", false, INT32_MAX, 0, 0, INT32_MAX, INT32_MAX},
            // Windows documents at most 2^31 - 1 between the ends; Wine takes more.
            {"a span beyond 31 bits is empty", true, -1, INT32_MAX, 0, 0, 0, true},
        };
        dialog.ClearLog();
        for (const Step& step : steps) {
            if (step.simulatedOnly && !kSimulated) continue;
            SCOPED_TRACE(step.name);
            // The last argument asks for a repaint. Only the row that expects 995 sets its
            // position without one, so that number also acts as the row's marker: another row
            // expecting 995 would lose its repaint too.
            if (step.isRange)
                view.SetScrollRange(kScrollBar, step.first, step.second, false);
            else
                view.SetScrollPos(kScrollBar, step.first, step.position != 995);
            const ScrollRange range = GetScrollRange(view, kScrollBar);
            EXPECT_EQ(range.minimum, step.minimum);
            EXPECT_EQ(range.maximum, step.maximum);
            EXPECT_EQ(view.GetScrollPos(kScrollBar), step.position);
            // Asked of the control itself as well as of the view, so that a position clamped in
            // one place but not in the other is noticed.
            EXPECT_EQ(ControlScrollPos(view, kScrollBar), step.position);
        }
        EXPECT_EQ(dialog.Count(qv::Msg::HScroll), 0u) << "setting a scroll bar notifies nobody";
        if (kSimulated) EXPECT_TRUE(dialog.log.empty());

        // Other controls, or none, have no scroll bar to set.
        view.SetScrollRange(kLabel, 0, 10, false);
        view.SetScrollPos(kLabel, 5, false);
        EXPECT_EQ(view.GetScrollPos(kLabel), 0);
        EXPECT_EQ(GetScrollRange(view, kLabel).maximum, 0);
        // No control has this identifier. The calls must be ignored, and reading the position back
        // gives 0, as for a control without a scroll bar.
        view.SetScrollRange(4242, 0, 10, true);
        view.SetScrollPos(4242, 3, true);
        EXPECT_EQ(view.GetScrollPos(4242), 0);
        user.Click(qv::kIdOk);
    });
}

// ---- trees ------------------------------------------------------------------------------

struct TreeItems {
    // Handles of the items FillTree inserts. Zero is the value the view uses for no item, so an
    // insertion that failed stays recognisable.
    qv::TreeItem a = 0, a1 = 0, a2 = 0, b = 0, b1 = 0;
};

// Builds two categories with two and one styles. A category has to be inserted before its styles,
// since they need its handle as their parent. The data values are what the tests search by: the
// styles differ, while both categories carry -1, so a search for -1 has two candidates.
TreeItems FillTree(qv::DialogView& view) {
    TreeItems t;
    t.a = view.TreeInsertItem(kTree, qv::kTreeRoot, "Category A", -1);
    t.a1 = view.TreeInsertItem(kTree, t.a, "Style 10", 10);
    t.a2 = view.TreeInsertItem(kTree, t.a, "Style 11", 11);
    t.b = view.TreeInsertItem(kTree, qv::kTreeRoot, "Category B", -1);
    t.b1 = view.TreeInsertItem(kTree, t.b, "Style 20", 20);
    return t;
}

TEST_F(ViewContract, TreeItemsFormAHierarchyInInsertionOrder) {
    TreeItems t;
    // Starts at a value other than 0, so the final check passes only if the empty tree really
    // answered 0 for its root.
    qv::TreeItem rootBeforeFilling = 1;
    dialog.onInit = [&](qv::DialogView& view) {
        rootBeforeFilling = view.TreeGetRoot(kTree);
        t = FillTree(view);
        return true;
    };
    RunConfirmed([&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        EXPECT_EQ(view.TreeInsertItem(kTree, 0xBAD, "Orphan", 5), 0u) << "no such parent";
        EXPECT_EQ(view.TreeInsertItem(kLabel, qv::kTreeRoot, "Not a tree", 5), 0u);
        // Still the five items of FillTree: neither refused insertion has left anything behind.
        EXPECT_EQ(view.TreeGetCount(kTree), 5u);
        EXPECT_EQ(view.TreeGetRoot(kTree), t.a);
        EXPECT_EQ(view.TreeGetNextSibling(kTree, t.a), t.b);
        EXPECT_EQ(view.TreeGetNextSibling(kTree, t.b), 0u);
        EXPECT_EQ(view.TreeGetChild(kTree, qv::kTreeRoot), t.a);
        EXPECT_EQ(view.TreeGetChild(kTree, t.a), t.a1);
        EXPECT_EQ(view.TreeGetNextSibling(kTree, t.a1), t.a2);
        EXPECT_EQ(view.TreeGetNextSibling(kTree, t.a2), 0u);
        EXPECT_EQ(view.TreeGetChild(kTree, t.b), t.b1);
        EXPECT_EQ(view.TreeGetChild(kTree, t.a2), 0u);
        EXPECT_EQ(view.TreeGetItemText(kTree, t.a2), "Style 11");
        EXPECT_EQ(view.TreeGetItemData(kTree, t.a2), 11);
        EXPECT_EQ(view.TreeGetItemData(kTree, t.b), -1);
        // No item reads as data 0 and as empty text. The categories' -1 is different, so item 0 is
        // not being taken for the first category.
        EXPECT_EQ(view.TreeGetItemData(kTree, 0), 0);
        EXPECT_EQ(view.TreeGetItemText(kTree, 0), "");
        EXPECT_EQ(view.TreeGetItemText(kTree, 0xBAD), "");
        // Filling the tree must not select anything by itself; callers have to select an item
        // explicitly.
        EXPECT_EQ(view.TreeGetSelection(kTree), 0u);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(rootBeforeFilling, 0u);
}

// The handler keeps a copy of each selection notification and the selection it finds at that
// moment. The driver then changes the selection through the view and as the user, and the two
// lists are compared with the sequence of real changes.
TEST_F(ViewContract, SelectingATreeItemNotifiesOnceAndNotForTheSelectedOne) {
    TreeItems t;
    std::vector<qv::NotifyHeader> headers;
    std::vector<qv::TreeItem> selectionInHandler;
    dialog.onInit = [&](qv::DialogView& view) {
        t = FillTree(view);
        return true;
    };
    dialog.onMessage = [&](qv::DialogView& view, const qv::DialogMessage& m, intptr_t&) {
        // Lets both the ANSI and the wide code through, so an unexpected wide notification would
        // also appear in the recorded lists instead of being filtered out here.
        if (m.message != qv::Msg::Notify || m.control != kTree ||
            (m.code != qv::Notify::TreeSelChangedA && m.code != qv::Notify::TreeSelChangedW))
            return false;
        EXPECT_NE(m.notify, nullptr);
        // Copied by value because the headers are examined only after the dialog has closed.
        if (m.notify) headers.push_back(*m.notify);
        selectionInHandler.push_back(view.TreeGetSelection(kTree));
        return false;
    };
    auto selectionChanges = [&](int32_t code) { return dialog.Count(qv::Msg::Notify, kTree, code); };
    RunConfirmed([&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        dialog.ClearLog();
        view.TreeSelectItem(kTree, t.a1);
        EXPECT_EQ(selectionChanges(qv::Notify::TreeSelChangedA), 1u) << "delivered before TreeSelectItem returns";
        if (kSimulated) EXPECT_EQ(dialog.log.size(), 1u);
        view.TreeSelectItem(kTree, t.a1);
        // Neither selecting the selected item again nor naming an unknown one counts as a change,
        // so the total stays at 1.
        view.TreeSelectItem(kTree, 0xBAD);
        EXPECT_EQ(selectionChanges(qv::Notify::TreeSelChangedA), 1u);

        EXPECT_TRUE(user.SelectTreeItemByData(kTree, 20));
        EXPECT_EQ(view.TreeGetSelection(kTree), t.b1);
        EXPECT_FALSE(user.SelectTreeItemByData(kTree, 99));
        EXPECT_EQ(view.TreeGetSelection(kTree), t.b1);
        EXPECT_TRUE(user.SelectTreeItemByData(kTree, -1)) << "the first category matches";
        EXPECT_EQ(view.TreeGetSelection(kTree), t.a);
        view.TreeSelectItem(kTree, 0);  // clearing the selection changes it too
        // The four changes are to t.a1, to t.b1, to the first category and to nothing. The
        // repeated selection, the unknown item and the failed search for 99 are not among them.
        EXPECT_EQ(selectionChanges(qv::Notify::TreeSelChangedA), 4u);
        EXPECT_EQ(view.TreeGetSelection(kTree), 0u);
        user.Click(qv::kIdOk);
    });
    // An ANSI dialog gets the ANSI code from the tree view.
    EXPECT_EQ(selectionChanges(qv::Notify::TreeSelChangedW), 0u);
    // Each handler call already saw the new selection, including 0 for the cleared one, so a
    // controller may query the tree instead of remembering what was chosen.
    EXPECT_EQ(selectionInHandler, (std::vector<qv::TreeItem>{t.a1, t.b1, t.a, 0}));
    ASSERT_EQ(headers.size(), 4u);
    EXPECT_EQ(headers[0].idFrom, uintptr_t(kTree));
    EXPECT_EQ(headers[0].code, qv::Notify::TreeSelChangedA);
    EXPECT_NE(headers[0].windowFrom, nullptr);
}

// ---- owner drawing ------------------------------------------------------------------------

TEST_F(ViewContract, DrawingAnItemNowPaintsItAtOnceAndLeavesADuePaintDue) {
    std::vector<qv::DrawItemRequest> requests;
    // Set from the number of requests during initialisation. The -1 would remain, and fail the
    // final check, if initialisation never ran.
    int drawsBeforeShown = -1;
    dialog.onInit = [&](qv::DialogView& view) {
        view.DrawItemNow(kPreview);  // the dialog is not shown yet
        drawsBeforeShown = int(requests.size());
        return true;
    };
    dialog.onMessage = [&](qv::DialogView&, const qv::DialogMessage& m, intptr_t&) {
        if (m.message != qv::Msg::DrawItem) return false;
        // Keeps a copy for the comparisons in the driver. Those read only the plain fields; the
        // device context is used here, while the request is being handled.
        requests.push_back(*m.drawItem);
        m.drawItem->dc->SetPixel(2, 3, qv::Rgb(255, 0, 0));
        return false;
    };
    RunConfirmed([&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        if (kSimulated) EXPECT_EQ(user.DrawItemCount(kPreview), 1) << "the first paint only";
        // Produces an ordinary paint whose item and state serve as the reference for the request
        // that DrawItemNow makes.
        view.RepaintItem(kPreview);
        ASSERT_FALSE(requests.empty());
        const qv::DrawItemRequest painted = requests.back();
        // Blackens the pixel that the handler paints red, so finding red there later proves that
        // DrawItemNow drew into the control and not that an earlier paint survived.
        SetItemPixel(view, kPreview, 2, 3, qv::Rgb(0, 0, 0));

        requests.clear();
        dialog.ClearLog();
        // The robot's count runs from the opening of the dialog, so later counts are taken as
        // differences from this one.
        const int draws = user.DrawItemCount(kPreview);
        view.DrawItemNow(kPreview);
        ASSERT_EQ(requests.size(), 1u) << "synchronous";
        EXPECT_EQ(requests[0].control, kPreview);
        if (!kSimulated) EXPECT_NE(requests[0].native, nullptr) << "the window system's own request";
        EXPECT_EQ(requests[0].item, painted.item);
        EXPECT_EQ(requests[0].state, painted.state);
        EXPECT_TRUE(requests[0].action & 1u) << "ODA_DRAWENTIRE";
        EXPECT_EQ(ItemPixel(view, kPreview, 2, 3), qv::Rgb(255, 0, 0)) << "drawn into the control";
        view.DrawItemNow(kHiddenPreview);
        view.DrawItemNow(kNestButton);  // not owner-drawn
        // Still the single request from kPreview: a hidden control and one that is not owner-drawn
        // produce none.
        EXPECT_EQ(requests.size(), 1u);

        // Makes a paint due and then draws directly. The direct draw is the second since the
        // baseline and must not use up the due paint, which comes as the third once the loop runs.
        // Had it validated the control, the count would stay at 2.
        view.InvalidateItem(kPreview);
        view.DrawItemNow(kPreview);
        EXPECT_EQ(user.DrawItemCount(kPreview) - draws, 2);
        user.Wait(0);
        EXPECT_EQ(user.DrawItemCount(kPreview) - draws, 3) << "the due paint";
        EXPECT_EQ(dialog.Count(qv::Msg::DrawItem, kPreview), 3u);
        if (kSimulated) EXPECT_EQ(dialog.log.size(), 3u);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(drawsBeforeShown, 0);
}

// Uses a control that starts hidden, so its place, its visibility and its first paint can all be
// credited to the one call.
TEST_F(ViewContract, MovingAndShowingAnItemPlacesItShowsItAndPaintsIt) {
    RunConfirmed([&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        ASSERT_FALSE(view.IsItemVisible(kHiddenPreview));
        const int draws = user.DrawItemCount(kHiddenPreview);
        EXPECT_EQ(draws, 0) << "hidden since the dialog opened";
        view.MoveAndShowItem(kHiddenPreview, {10, 20, 40, 35});
        EXPECT_TRUE(view.IsItemVisible(kHiddenPreview));
        const qv::Rect moved = view.GetItemWindowRect(kHiddenPreview);
        // GetItemWindowRect answers in screen coordinates while the move was given in the
        // dialog's, so the corner is converted back. The rectangle holds edges and not sizes: from
        // 10 to 40 is a width of 30 and from 20 to 35 a height of 15.
        EXPECT_EQ(view.ScreenToClient({moved.left, moved.top}), (qv::Point{10, 20}));
        EXPECT_EQ(moved.Width(), 30);
        EXPECT_EQ(moved.Height(), 15);
        user.Wait(0);
        // Moving and showing together cost one paint, not one each.
        EXPECT_EQ(user.DrawItemCount(kHiddenPreview) - draws, 1);
        user.Click(qv::kIdOk);
    });
}

// ---- beeps, the cursor, invalidation and the queue ----------------------------------------

TEST_F(ViewContract, BeepsAreCountedAndTheWaitCursorIsRestored) {
    // Counted for the whole process, so earlier tests may have added to it and only the difference
    // counts. It is -1 where the backend cannot count, and the final comparison is then skipped.
    const int beepsBefore = TotalBeeps();
    RunConfirmed([&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        EXPECT_EQ(user.BeepCount(), 0);
        view.MessageBeep();
        view.MessageBeep();
        EXPECT_EQ(user.BeepCount(), 2);
        // A real cursor is wherever the pointer left it, so it has to be made an arrow before the
        // restore can be tested. The headless dialog opens with the arrow, and leaving it alone
        // tests that as well.
        if (!kSimulated) ShowArrowCursor(view);
        EXPECT_EQ(CurrentCursor(), Cursor::Arrow);
        // The token for the former cursor has to be kept and passed to RestoreCursor; here it must
        // be the arrow.
        const qv::CursorToken previous = view.SetWaitCursor();
        EXPECT_EQ(CurrentCursor(), Cursor::Wait);
        EXPECT_TRUE(IsArrowCursor(previous));
        view.RestoreCursor(previous);
        EXPECT_EQ(CurrentCursor(), Cursor::Arrow);
        user.Click(qv::kIdOk);
    });
    if (beepsBefore >= 0) EXPECT_EQ(TotalBeeps(), beepsBefore + 2);
}

// InvalidateItem, RemovePostedMessages, PumpCount and the mouse asking for
// the cursor (WM_SETCURSOR).
TEST_F(ViewContract, InvalidationsRemovedMessagesPumpsAndTheCursorAtMouseMoves) {
    // Switches the handler between leaving the cursor request to the default and answering it with
    // the wait cursor.
    bool answerCursor = false;
    std::vector<int32_t> cursorControls;
    dialog.onMessage = [&](qv::DialogView& view, const qv::DialogMessage& m, intptr_t& result) {
        if (m.message != qv::Msg::SetCursor) return false;
        // Recorded before the decision, so unanswered requests appear in the list too.
        cursorControls.push_back(m.control);
        if (!answerCursor) return false;
        view.SetWaitCursor();
        result = 1;  // "the cursor is set"
        return true;
    };
    RunConfirmed([&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        const int draws = user.DrawItemCount(kPreview);
        view.InvalidateItem(kPreview);
        // The control is already due for painting, so this request joins the invalidation and the
        // two together cost one paint.
        view.RepaintItem(kPreview);
        user.Wait(0);
        EXPECT_EQ(user.DrawItemCount(kPreview) - draws, 1) << "one paint for the invalidation and the repaint";
        view.InvalidateItem(kPreview);
        EXPECT_EQ(user.DrawItemCount(kPreview) - draws, 1) << "not at once";
        user.Wait(0);
        EXPECT_EQ(user.DrawItemCount(kPreview) - draws, 2) << "when the loop is idle";

        dialog.ClearLog();
        view.PostMessage(qv::Msg::User + 11, 0, 0);
        view.PostMessage(qv::Msg::User + 12, 0, 0);
        view.PostMessage(qv::Msg::User + 11, 1, 0);
        // Must take out both messages of this number, the one posted before User + 12 and the one
        // after it, and leave User + 12 in the queue.
        view.RemovePostedMessages(qv::Msg::User + 11);
        const int pumps = view.PumpCount();
        std::vector<qv::PumpResult> results;
        // Pumps until the queue reports empty. The limit of 1000 calls keeps a window system that
        // goes on producing messages from hanging the test; the check after the loop then fails.
        do results.push_back(view.PumpOneMessage());
        while (results.back() != qv::PumpResult::Empty && results.size() < 1000);
        EXPECT_EQ(results.back(), qv::PumpResult::Empty);
        // One call delivers User + 12 and one finds the queue empty, and the empty call counts as
        // well. A real window system may need more calls for messages of its own.
        EXPECT_GE(view.PumpCount() - pumps, 2);
        EXPECT_EQ(dialog.Count(qv::Msg::User + 11), 0u);
        EXPECT_EQ(dialog.Count(qv::Msg::User + 12), 1u);
        if (kSimulated) {
            EXPECT_EQ(results, (std::vector<qv::PumpResult>{qv::PumpResult::Dispatched, qv::PumpResult::Empty}));
            EXPECT_EQ(view.PumpCount() - pumps, 2);
            EXPECT_EQ(dialog.log.size(), 1u);
        }

        // Unanswered, the window's arrow shows; a disabled control is not
        // under the mouse, its dialog is.
        view.SetWaitCursor();
        // The wait cursor was set just before, so an arrow afterwards shows that the move was
        // handled and that the unanswered request fell back to the window's own cursor.
        user.PostMouseMove(kCheck);
        user.Wait(0);
        EXPECT_EQ(CurrentCursor(), Cursor::Arrow);
        answerCursor = true;
        user.PostMouseMove(kDisabledButton);
        user.Wait(0);
        EXPECT_EQ(CurrentCursor(), Cursor::Wait);
        // Of the two moves only the second, which the handler answered, ended with the wait
        // cursor.
        EXPECT_EQ(user.WaitCursorMoves(), 1);
        // Switched off before the arrow is shown, so that a mouse move arriving from a real window
        // system does not bring the wait cursor back.
        answerCursor = false;
        ShowArrowCursor(view);
        user.Click(qv::kIdOk);
    });
    ASSERT_GE(cursorControls.size(), 2u);
    EXPECT_EQ(cursorControls[0], kCheck);
    // Zero stands for the dialog itself, which receives the move because kDisabledButton is
    // disabled.
    EXPECT_EQ(cursorControls[1], 0);
    if (kSimulated) EXPECT_EQ(cursorControls.size(), 2u);
}

// ---- the queue and queued input -----------------------------------------------------------

// Pumps until the queue is empty or an Escape comes, as the paint effect
// preview's status callback drains it; what each call found.
std::vector<qv::PumpResult> Drain(qv::DialogView& view) {
    // The last entry tells why the drain stopped, since only Dispatched continues the loop: Empty
    // or Escape, or still Dispatched if the limit of 1000 calls was reached.
    std::vector<qv::PumpResult> results;
    do results.push_back(view.PumpOneMessage());
    while (results.back() == qv::PumpResult::Dispatched && results.size() < 1000);
    return results;
}

// Private messages clear of the dialog manager's DM_ messages (WM_USER + 0 to 2).
constexpr uint32_t kFirstPosted = qv::Msg::User + 11;
// A second number, so that the order of two posted messages can be read from the log.
constexpr uint32_t kSecondPosted = qv::Msg::User + 12;

// Position of the first matching message, or the size of the log if there is none. A missing
// message thus compares greater than every found one, and a position below the size proves that
// the message arrived.
size_t IndexOf(const std::vector<LoggedMessage>& log, uint32_t message, int32_t control = qv::kAnyControl) {
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i].message == message && (control == qv::kAnyControl || log[i].control == control)) return i;
    return log.size();
}

// Queues a message, a click, an Escape and a second message, then clicks kNestButton, whose
// handler drains the queue before it returns. The drain should deliver the first two, stop at the
// Escape without letting it cancel the dialog, and leave the last message for the dialog's own
// loop.
TEST_F(ViewContract, ADrainInsideAHandlerTakesQueuedMessagesAndInputInOrderAndHandsEscapeBack) {
    std::vector<qv::PumpResult> results;
    bool checkToggledInside = false;
    // Starts at 1 so that the expected 0 can come only from the count made in the handler.
    size_t cancelsInside = 1;
    dialog.onMessage = [&](qv::DialogView& view, const qv::DialogMessage& m, intptr_t&) {
        if (m.message != qv::Msg::Command || m.control != kNestButton) return false;
        results = Drain(view);
        checkToggledInside = view.GetCheck(kCheck);
        cancelsInside = dialog.Count(qv::Msg::Command, qv::kIdCancel);
        return true;
    };
    RunConfirmed([&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        Drain(view);  // what the window system has queued of its own
        user.FocusItem(kTextEdit);
        view.PostMessage(kFirstPosted, 0, 0);
        user.PostClick(kCheck);
        user.PostEscape();
        view.PostMessage(kSecondPosted, 0, 0);
        EXPECT_FALSE(view.GetCheck(kCheck)) << "queued input waits";
        dialog.ClearLog();
        user.Click(kNestButton);
        ASSERT_FALSE(results.empty());
        EXPECT_EQ(results.back(), qv::PumpResult::Escape);
        EXPECT_TRUE(checkToggledInside);
        EXPECT_EQ(cancelsInside, 0u) << "the Escape did not reach the dialog";
        EXPECT_TRUE(view.GetCheck(kCheck));
        EXPECT_FALSE(user.Ended());
        // The drain stopped at the Escape, which nobody saw; the message behind
        // it comes once the click is over.
        if (kSimulated) {
            // One Dispatched for the posted message, one for the click on the check box, then the
            // Escape. The second posted message is not among the results because the drain never
            // got to it.
            EXPECT_EQ(results, (std::vector<qv::PumpResult>{qv::PumpResult::Dispatched, qv::PumpResult::Dispatched,
                                                            qv::PumpResult::Escape}));
            // The click on kNestButton, the first message, the check box's click and the second
            // message. The last is already there because the headless Click lets the queue run on
            // after the handler returns.
            ASSERT_EQ(dialog.log.size(), 4u);
        }
        user.Wait(0);
        // The chain of comparisons below gives the full order. The final one, against the size of
        // the log, also proves that the second message arrived, and with it all the earlier ones.
        const size_t nest = IndexOf(dialog.log, qv::Msg::Command, kNestButton);
        const size_t first = IndexOf(dialog.log, kFirstPosted);
        const size_t check = IndexOf(dialog.log, qv::Msg::Command, kCheck);
        const size_t second = IndexOf(dialog.log, kSecondPosted);
        EXPECT_LT(nest, first);
        EXPECT_LT(first, check);
        EXPECT_LT(check, second);
        EXPECT_LT(second, dialog.log.size());
        EXPECT_EQ(dialog.Count(kSecondPosted), 1u);

        Drain(view);
        // With the queue emptied beforehand, the handler's drain finds nothing. An Escape left
        // over from the first round would end it with Escape instead of Empty.
        user.Click(kNestButton);
        EXPECT_EQ(results.back(), qv::PumpResult::Empty);
        if (kSimulated) EXPECT_EQ(results.size(), 1u);
        user.Click(qv::kIdOk);
    });
}

// Clicks are queued for a mix of controls and then handled together. Whether a control can take
// its click is decided when the click is handled, not when it is posted.
TEST_F(ViewContract, QueuedClicksWaitForTheLoopAndReachOnlyControlsThatCanTakeThemThen) {
    RunConfirmed([&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        // Posted while the button is still enabled; the next line disables it before the loop
        // runs, so this click must be lost like the others that have no usable target.
        user.PostClick(kNestButton);
        view.EnableItem(kNestButton, false);  // disabled before the click is handled
        user.PostClick(kHiddenButton);
        user.PostClick(kDisabledButton);
        user.PostClick(4242);
        user.PostClick(kCheck);
        EXPECT_FALSE(view.GetCheck(kCheck)) << "queued input waits";
        EXPECT_EQ(dialog.Count(qv::Msg::Command, kCheck), 0u);
        dialog.ClearLog();
        user.Wait(0);
        EXPECT_TRUE(view.GetCheck(kCheck)) << "an automatic check box toggles";
        EXPECT_EQ(dialog.Count(qv::Msg::Command, kCheck, qv::Notify::ButtonClicked), 1u);
        for (int32_t ignored : {kNestButton, kHiddenButton, kDisabledButton, 4242})
            EXPECT_EQ(dialog.Count(qv::Msg::Command, ignored), 0u) << ignored;
        if (kSimulated) EXPECT_EQ(dialog.log.size(), 1u);

        user.PostClick(kCheck);
        user.PostClick(kCheck);
        user.Wait(0);
        // One click from the first round and two from this one. Two toggles cancel out, so the box
        // is still checked, and the count is what shows that both were delivered.
        EXPECT_EQ(dialog.Count(qv::Msg::Command, kCheck, qv::Notify::ButtonClicked), 3u);
        EXPECT_TRUE(view.GetCheck(kCheck)) << "toggled twice";
        user.Click(qv::kIdOk);
        user.PostClick(kCheck);  // the dialog has ended: dropped
    });
    // Unchanged from inside the run: the click posted after OK has not been delivered.
    EXPECT_EQ(dialog.Count(qv::Msg::Command, kCheck), 3u);
}

// Sends every scroll action as the user, notes after each how many messages have arrived, and
// afterwards compares the logged messages with the table. A bar that is disabled, hidden or absent
// must add nothing.
TEST_F(ViewContract, ScrollingDeliversTheBarsMessageAtOnceWithCodeAndThumb) {
    struct Step {
        int32_t code, thumb, thumbDelivered;
    };
    // Thumb positions are cut to their low 16 bits: 70000 - 65536 = 4464. Within that limit they
    // are passed on as they are, so 999 arrives even though the bar's range ends at 500.
    const Step steps[] = {
        {qv::Scroll::LineRight, 0, 0},         {qv::Scroll::ThumbTrack, 300, 300},
        {qv::Scroll::ThumbPosition, 70000, 4464},  // the thumb travels in 16 bits
        {qv::Scroll::LineLeft, 0, 0},          {qv::Scroll::PageRight, 0, 0},
        {qv::Scroll::ThumbTrack, 40, 40},      {qv::Scroll::ThumbPosition, 999, 999},
        {qv::Scroll::Right, 0, 0},             {qv::Scroll::EndScroll, 0, 0},
    };
    std::vector<size_t> loggedAfterEach;
    qv::WindowToken bar = 0;
    RunConfirmed([&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        // The view hands out window tokens only for the focused window, so the bar takes the focus
        // briefly. This happens before ClearLog, which keeps any notification from moving the
        // focus out of the counts.
        view.SetFocusItem(kScrollBar);
        bar = view.GetFocusWindow();
        view.SetFocusItem(kTextEdit);
        view.SetScrollRange(kScrollBar, 0, 500, false);
        dialog.ClearLog();
        for (const Step& s : steps) {
            user.Scroll(kScrollBar, s.code, s.thumb);
            loggedAfterEach.push_back(dialog.Count(qv::Msg::HScroll, kScrollBar));
        }
        // This test's controller never calls SetScrollPos, so tracking the thumb to 300 or 999
        // leaves the bar at 0. A dialog that wants the bar to follow has to set the position
        // itself.
        EXPECT_EQ(view.GetScrollPos(kScrollBar), 0) << "the dialog moves the bar, not the user";

        view.EnableItem(kScrollBar, false);
        user.Scroll(kScrollBar, qv::Scroll::LineRight);
        view.EnableItem(kScrollBar, true);
        // The bar is enabled again first, so that being hidden is the only reason left for the
        // next scroll to be ignored.
        view.ShowItem(kScrollBar, false);
        user.Scroll(kScrollBar, qv::Scroll::LineLeft);
        user.Scroll(4242, qv::Scroll::LineRight);
        user.Scroll(kCheck, qv::Scroll::LineRight);  // no scroll bar
        if (kSimulated) EXPECT_EQ(dialog.log.size(), std::size(steps));
        user.Click(qv::kIdOk);
    });
    // Each count was taken directly after its Scroll call, so a message delivered late would leave
    // a repeated number in this list.
    EXPECT_EQ(loggedAfterEach, (std::vector<size_t>{1, 2, 3, 4, 5, 6, 7, 8, 9})) << "synchronous";
    std::vector<LoggedMessage> scrolls;
    // Picks out the scroll messages, since a real window system may have logged others between
    // them and the OK click is in the log too.
    for (const LoggedMessage& m : dialog.log)
        if (m.message == qv::Msg::HScroll) scrolls.push_back(m);
    ASSERT_EQ(scrolls.size(), std::size(steps)) << "a disabled, hidden or missing bar reports nothing";
    EXPECT_NE(bar, 0u);
    for (size_t i = 0; i < scrolls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scrolls[i].control, kScrollBar);
        EXPECT_EQ(scrolls[i].code, steps[i].code);
        // As in WM_HSCROLL, the thumb position is the high word of wParam, which is why it is
        // limited to 16 bits.
        EXPECT_EQ(int32_t(scrolls[i].wParam >> 16), steps[i].thumbDelivered);
        EXPECT_EQ(scrolls[i].lParam, intptr_t(bar)) << "the bar's window";
    }
}

}  // namespace
}  // namespace view_contract
