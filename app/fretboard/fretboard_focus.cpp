/*
 * Moves the keyboard focus over the board and describes the cell it lands on. The spoken text goes
 * through the same panel point and tracing text as the mouse, so both name a cell alike.
 */
#include "fretboard/fretboard_focus.h"

#include <QtGlobal>

#include <algorithm>

#include "fretboard/fretboard_display.h"

// Left and Right follow the drawn board: mirrored, Left at fret 3 gives 4.
std::optional<BoardCell> movedFocusCell(BoardCell cell, int key, bool mirrored) {
    const int towardBody = mirrored ? -1 : 1;
    switch (key) {
    case Qt::Key_Left:
        cell.fret -= towardBody;
        break;
    case Qt::Key_Right:
        cell.fret += towardBody;
        break;
    case Qt::Key_Up:
        ++cell.string;
        break;
    case Qt::Key_Down:
        --cell.string;
        break;
    case Qt::Key_Home:
        cell.fret = 0;
        break;
    case Qt::Key_End:
        cell.fret = kFretboardFrets - 1;
        break;
    default:
        return std::nullopt;
    }
    // Clamping after the step pins a move past an edge to that edge instead of wrapping it.
    cell.string = std::clamp(cell.string, 0, kFretboardStrings - 1);
    cell.fret = std::clamp(cell.fret, 0, kFretboardFrets - 1);
    return cell;
}

QPoint cellPanelPoint(BoardCell cell) {
    return kBoardOrigin + fretCellRect(cell.string, cell.fret).center();
}

QString fretCellAccessibleName(BoardCell cell, const OpenNotes &open, bool lit, bool root, bool freeMode,
                               bool marked) {
    QString name = tracingText(cellPanelPoint(cell), open);
    if (freeMode) {
        if (lit)
            name += marked ? QStringLiteral(", checked and marked") : QStringLiteral(", checked");
    } else if (lit) {
        name += root ? QStringLiteral(", root") : QStringLiteral(", lit");
    }
    return name;
}
