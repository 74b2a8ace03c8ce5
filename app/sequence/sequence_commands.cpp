/*
 * Ties the command ids of a sequence window to the view methods that carry them out. One table
 * gives each id a condition and an action, and registerSequenceViewCommands turns every row into a
 * rule and a handler in the dispatcher. Both ask for the active view each time they are called, so
 * one registration serves whichever window is active at that moment.
 */
#include "sequence/sequence_commands.h"

#include "core/command_dispatcher.h"
#include "res/ids.h"
#include "sequence/quor_view.h"

namespace {

using Place = CQuorView::InsertPlace;

// Both members are plain function pointers, so a lambda in the table must not capture anything;
// what it needs comes from the view.
struct ViewCommand {
    int id;
    bool (*enabled)(const CQuorView &view);
    void (*run)(CQuorView &view);
};

bool always(const CQuorView &) {
    return true;
}
bool panelShows(const CQuorView &v) {
    return v.chordPanelVisible();
}
bool editsWithPanel(const CQuorView &v) {
    return v.hasChords() && v.chordPanelVisible();
}
bool hasChords(const CQuorView &v) {
    return v.hasChords();
}
// Chords in the sequence are not required, so pasting is offered for an empty sequence too. The
// same holds for inserting at the beginning, which asks only for the chord panel.
bool clipboard(const CQuorView &v) {
    return v.clipboardHoldsChords();
}

const ViewCommand kViewCommands[] = {
    {ID_SEQ_INSERT_AT_BEGINNING, panelShows, [](CQuorView &v) { v.insertCurrentChord(Place::AtBeginning); }},
    {ID_SEQ_INSERT_AFTER, editsWithPanel, [](CQuorView &v) { v.insertCurrentChord(Place::AfterSelection); }},
    {ID_SEQ_INSERT_BEFORE, editsWithPanel, [](CQuorView &v) { v.insertCurrentChord(Place::BeforeSelection); }},
    {ID_SEQ_REPLACE, editsWithPanel, [](CQuorView &v) { v.replaceWithCurrentChord(); }},
    {ID_SEQ_REMOVE_ALL, editsWithPanel, [](CQuorView &v) { v.removeAllChords(); }},
    {ID_SEQ_SEND_TO_CHORD_PANEL, editsWithPanel, [](CQuorView &v) { v.sendSelectedToPanel(); }},
    {ID_EDIT_CUT, hasChords, [](CQuorView &v) { v.cut(); }},
    {ID_EDIT_COPY, hasChords, [](CQuorView &v) { v.copy(); }},
    {ID_SEQ_PASTE_BEFORE, clipboard, [](CQuorView &v) { v.paste(Place::BeforeSelection); }},
    {ID_SEQ_PASTE_AFTER, clipboard, [](CQuorView &v) { v.paste(Place::AfterSelection); }},
    // The Paste keys (Ctrl+V, Shift+Ins) paste after the selection.
    {ID_EDIT_PASTE, clipboard, [](CQuorView &v) { v.paste(Place::AfterSelection); }},
    {ID_SEQ_MODIFY_PATTERN, hasChords, [](CQuorView &v) { v.modifyPattern(); }},
    // The player reads the chords while it runs.
    {ID_SEQ_TRANSPOSE, [](const CQuorView &v) { return v.hasChords() && !v.isPlaying(); },
     [](CQuorView &v) { v.transpose(); }},
    {ID_SEQ_INVERT, always, [](CQuorView &v) { v.invert(); }},
    {ID_EDIT_UNDO, [](const CQuorView &v) { return v.canUndo(); }, [](CQuorView &v) { v.undo().undo(); }},
    {ID_EDIT_REDO, [](const CQuorView &v) { return v.canRedo(); }, [](CQuorView &v) { v.undo().redo(); }},
    {ID_FILE_SAVE, always, [](CQuorView &v) { v.save(false); }},
    {ID_FILE_SAVE_AS, always, [](CQuorView &v) { v.save(true); }},
    {ID_FILE_PRINT, always, [](CQuorView &v) { v.print(); }},
    {ID_FILE_PRINT_DIRECT, always, [](CQuorView &v) { v.printDirect(); }},
    {ID_FILE_PRINT_PREVIEW, always, [](CQuorView &v) { v.printPreview(); }},
};

} // namespace

void registerSequenceViewCommands(CommandDispatcher &commands, ActiveSequenceView active) {
    for (const ViewCommand &command : kViewCommands) {
        // The view is looked up inside the lambda and not kept, since it may be gone by the next
        // call. The null test must come before enabled, which takes a reference.
        commands.setRule(command.id, [active, enabled = command.enabled] {
            const CQuorView *view = active();
            return CommandState{view != nullptr && enabled(*view), std::nullopt};
        });
        // The handler repeats only the null test, not the row's condition. A command sent while
        // its rule says disabled would still reach the view, unless the dispatcher holds it back.
        commands.setHandler(command.id, [active, run = command.run] {
            if (CQuorView *view = active())
                run(*view);
        });
    }
}
