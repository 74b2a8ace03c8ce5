/*
 * Builds the context menu as a plain tree of MenuItem values, which holds only kinds, command ids
 * and texts; carrying out a command is left to whoever shows the menu. The two helpers keep the
 * table readable by filling in the fields that a command or a separator leaves empty.
 */
#include "sequence/sequence_menu.h"

#include "res/ids.h"

namespace {

MenuItem command(int id, const char *text) {
    // The text is decoded as UTF-8; an ampersand in it marks the access key of the letter that
    // follows.
    return MenuItem{MenuItemKind::Command, id, QString::fromUtf8(text), {}};
}
MenuItem separator() {
    return MenuItem{MenuItemKind::Separator, ID_NONE, QString(), {}};
}

} // namespace

const std::vector<MenuItem> &sequenceContextMenu() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference. The order here is the order of the items in the menu.
    static const std::vector<MenuItem> menu = {
        MenuItem{MenuItemKind::Submenu,
                 ID_NONE,
                 QStringLiteral("Insert current chord"),
                 {command(ID_SEQ_INSERT_AT_BEGINNING, "At the beginning"), separator(),
                  command(ID_SEQ_REMOVE_ALL, "Remove all chords")}},
        command(ID_SEQ_INSERT_BEFORE, "Before this chord"),
        command(ID_SEQ_INSERT_AFTER, "After this chord"),
        command(ID_SEQ_REPLACE, "Replace this chord"),
        separator(),
        command(ID_EDIT_CUT, "Cu&t (Remove this chord)"),
        command(ID_EDIT_COPY, "&Copy"),
        command(ID_SEQ_PASTE_BEFORE, "&Paste before"),
        command(ID_SEQ_PASTE_AFTER, "Paste &after"),
        separator(),
        command(ID_SEQ_MODIFY_PATTERN, "&Modify pattern..."),
        command(ID_SEQ_SEND_TO_CHORD_PANEL, "Send this chord to Velisto"),
        command(ID_SEQ_TRANSPOSE, "&Transpose..."),
        separator(),
        command(ID_SEQ_PROPERTIES, "Sequence properties..."),
    };
    return menu;
}
