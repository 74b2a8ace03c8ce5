/*
 * Compares the chord and fret panel templates with tables written out here, giving each control's
 * id, kind, place in dialog units and picture. expectControls checks a table against a template in
 * both directions, while findByText reaches the frames and captions that the tables leave out.
 * Further tests check the layout as geometry: what lies inside what, which buttons overlap, and
 * how dialog units become pixels.
 */
#include "res/ids.h"
#include "core/command_table.h"
#include "widgets/panel_templates.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using K = ControlKind;

// One expected control. The place is in dialog units, not pixels, and image is -1 for a control
// without a picture.
struct ControlRow {
    int id;
    K kind;
    DialogRect place;
    int image;
};

// The number of rows is itself checked, so a control with an id that is added to the template
// needs a row here. The height of a DropDownList row includes the list that drops down. The eight
// position check boxes stand 9 units apart, from x 88 to 151, and their ids do not all run in that
// order.
const ControlRow kChordPanel[] = {
    {1017, K::OwnerDrawnButton, {3, 3, 79, 96}, -1},  {61446, K::DropDownList, {85, 3, 78, 124}, -1},
    {1009, K::DropDownList, {85, 18, 78, 80}, -1},    {1016, K::CheckBox, {88, 41, 9, 9}, -1},
    {1005, K::CheckBox, {97, 41, 9, 9}, -1},          {1010, K::CheckBox, {106, 41, 9, 9}, -1},
    {1011, K::CheckBox, {115, 41, 9, 9}, -1},         {1012, K::CheckBox, {124, 41, 9, 9}, -1},
    {1013, K::CheckBox, {133, 41, 9, 9}, -1},         {1014, K::CheckBox, {142, 41, 9, 9}, -1},
    {1015, K::CheckBox, {151, 41, 9, 9}, -1},         {1021, K::CheckBox, {86, 87, 31, 9}, -1},
    {161, K::BitmapButton, {89, 63, 14, 13}, 157},    {1031, K::BitmapButton, {103, 63, 14, 13}, 156},
    {1085, K::BitmapButton, {117, 63, 14, 13}, 1051}, {1033, K::BitmapButton, {131, 63, 14, 13}, 159},
    {1036, K::BitmapButton, {146, 63, 14, 13}, 1050}, {1019, K::BitmapButton, {135, 84, 14, 13}, 160},
    {1020, K::BitmapButton, {149, 84, 14, 13}, 155},
};

// Id 1033 is in both tables with the same picture, 159, but its place and size differ, so a
// control has to be looked up in its own panel.
const ControlRow kFretPanel[] = {
    {1051, K::OwnerDrawnButton, {3, 3, 361, 61}, -1},     {1048, K::Edit, {3, 65, 91, 13}, -1},
    {1052, K::CheckBox, {103, 65, 10, 12}, -1},           {1053, K::BitmapButton, {124, 66, 13, 12}, 160},
    {1033, K::BitmapButton, {139, 66, 13, 12}, 159},      {1046, K::DropDownList, {3, 80, 150, 79}, -1},
    {1156, K::PushLikeCheckBox, {160, 66, 13, 12}, 1079}, {1155, K::Edit, {174, 66, 34, 13}, -1},
    {1169, K::BitmapButton, {211, 66, 14, 13}, 1082},     {1159, K::BitmapButton, {226, 66, 14, 13}, 1080},
    {1170, K::BitmapButton, {247, 66, 14, 13}, 1084},     {1047, K::DropDownList, {159, 80, 116, 98}, -1},
    {1056, K::PushLikeCheckBox, {282, 66, 14, 13}, 1083}, {1068, K::BitmapButton, {333, 66, 14, 13}, 1046},
    {1069, K::BitmapButton, {348, 66, 14, 13}, 1047},     {1070, K::BitmapButton, {282, 80, 14, 13}, 1048},
    {1061, K::BitmapButton, {300, 80, 14, 13}, 1044},     {1059, K::BitmapButton, {319, 80, 14, 13}, 1038},
    {1057, K::BitmapButton, {333, 80, 14, 13}, 1040},     {1058, K::BitmapButton, {347, 80, 14, 13}, 1039},
};

bool samePlace(const DialogRect &a, const DialogRect &b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Taking the array by reference lets the compiler deduce N, the number of rows. The count finds
// template controls that have no row; the loop finds rows that have no control. Controls with
// ID_NONE are left out of the count.
template <size_t N> void expectControls(const PanelTemplate &panel, const ControlRow (&rows)[N]) {
    size_t withId = 0;
    for (const ControlTemplate &control : panel.controls)
        if (control.id != ID_NONE)
            ++withId;
    EXPECT_EQ(withId, N) << "controls with an id";
    for (const ControlRow &row : rows) {
        // Adds the row's id to the failure messages below, which otherwise would not tell which
        // row they came from.
        SCOPED_TRACE(row.id);
        const ControlTemplate *control = findControl(panel, row.id);
        // A fatal assertion needs a function returning void. It leaves only this helper, with the
        // remaining rows unchecked, and the calling test goes on.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->kind, row.kind);
        EXPECT_TRUE(samePlace(control->place, row.place))
            << control->place.x << "," << control->place.y << "," << control->place.width << ","
            << control->place.height;
        EXPECT_EQ(control->image, row.image);
        // Every control with an id has its status prompt and tool tip.
        const CommandStrings *strings = findCommandStrings(row.id);
        ASSERT_NE(strings, nullptr);
        EXPECT_FALSE(strings->prompt.isEmpty());
        EXPECT_FALSE(strings->toolTip.isEmpty());
    }
}

// Finds the first control whose text matches exactly, trailing spaces included, or nullptr. The
// pointer refers into the panel's own list, so it must not outlive the panel.
const ControlTemplate *findByText(const PanelTemplate &panel, const QString &text) {
    for (const ControlTemplate &control : panel.controls)
        if (control.text == text)
            return &control;
    return nullptr;
}

// Shared edges count as inside. The last position box {151, 41, 9, 9} ends at 160 and 50, within
// the frame {85, 32, 78, 20} that ends at 163 and 52.
bool inside(const DialogRect &inner, const DialogRect &outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

TEST(ChordPanelTemplate, EveryControlAtItsPlaceWithItsPicture) {
    const PanelTemplate &panel = chordPanelTemplate();
    EXPECT_EQ(panel.id, 105);
    EXPECT_EQ(panel.width, 167);
    EXPECT_EQ(panel.height, 102);
    expectControls(panel, kChordPanel);
    // The table has no column for the alternate picture, the text or the sorting, so these are
    // checked one by one.
    EXPECT_EQ(findControl(panel, ID_CHORD_CONTINUOUS)->alternateImage, IDB_CONTINUOUS_PLAYING);
    EXPECT_EQ(findControl(panel, ID_CHORD_OCTAVE_SHIFT)->text, "+8va");
    EXPECT_TRUE(findControl(panel, IDC_TYPE_BOX)->sorted);
    EXPECT_FALSE(findControl(panel, IDC_PITCH_BOX)->sorted);
}

TEST(ChordPanelTemplate, GroupBoxesFrameThePositionsAndThePlayers) {
    const PanelTemplate &panel = chordPanelTemplate();
    const ControlTemplate *positions = findByText(panel, "Positions");
    const ControlTemplate *players = findByText(panel, "Chord Player");
    ASSERT_NE(positions, nullptr);
    ASSERT_NE(players, nullptr);
    EXPECT_TRUE(samePlace(positions->place, {85, 32, 78, 20}));
    EXPECT_TRUE(samePlace(players->place, {85, 53, 78, 25}));
    // Position numbers start at 1 here, not 0.
    for (int k = 1; k <= 8; ++k)
        EXPECT_TRUE(inside(findControl(panel, positionCommandId(k))->place, positions->place)) << k;
    for (const int id : {161, 1031, 1085, 1033, 1036})
        EXPECT_TRUE(inside(findControl(panel, id)->place, players->place)) << id;
}

TEST(FretPanelTemplate, EveryControlAtItsPlaceWithItsPicture) {
    const PanelTemplate &panel = fretPanelTemplate();
    EXPECT_EQ(panel.id, 108);
    EXPECT_EQ(panel.width, 368);
    EXPECT_EQ(panel.height, 102);
    expectControls(panel, kFretPanel);
    EXPECT_TRUE(findControl(panel, IDC_FRET_MODE_BOX)->sorted);
    EXPECT_TRUE(findControl(panel, IDC_SCALE_BOX)->sorted);
}

TEST(FretPanelTemplate, CaptionsLinesAndTheTracingPicture) {
    const PanelTemplate &panel = fretPanelTemplate();
    struct Caption {
        const char *text;
        int x;
        int y;
    };
    // The space at the end of "CONFIGURATION " is part of the text; findByText would not match
    // without it.
    for (const Caption &c : {Caption{"FRETBOARD MANAGER", 3, 93}, Caption{"SCALE MANAGER", 159, 93},
                             Caption{"CONFIGURATION ", 281, 93}}) {
        const ControlTemplate *label = findByText(panel, c.text);
        ASSERT_NE(label, nullptr) << c.text;
        EXPECT_EQ(label->kind, K::Label);
        EXPECT_EQ(label->place.x, c.x);
        EXPECT_EQ(label->place.y, c.y);
    }
    // A set makes the comparison independent of the order of the lines in the template. Pictures
    // are counted as well, because the checks inside the loop would pass unnoticed if there were
    // none.
    std::set<int> lines;
    int pictures = 0;
    for (const ControlTemplate &control : panel.controls) {
        if (control.kind == K::VerticalLine)
            lines.insert(control.place.x);
        if (control.kind == K::Picture) {
            ++pictures;
            EXPECT_EQ(control.image, IDB_MOUSE_TRACING);
            EXPECT_TRUE(samePlace(control.place, {96, 67, 8, 8}));
        }
    }
    EXPECT_EQ(lines, std::set<int>({155, 277}));
    EXPECT_EQ(pictures, 1);
}

TEST(PanelTemplates, ControlsStayInsideTheirPanelAndButtonsDoNotOverlap) {
    for (const PanelTemplate *panel : {&chordPanelTemplate(), &fretPanelTemplate()}) {
        SCOPED_TRACE(panel->id);
        const DialogRect bounds{0, 0, panel->width, panel->height};
        std::vector<DialogRect> buttons;
        for (const ControlTemplate &control : panel->controls) {
            DialogRect place = control.place;
            // The full height would not fit: the chord panel's first list starts at y 3 and is 124
            // high, ending at 127 in a panel of 102. Closed, it ends at 15.
            if (control.kind == K::DropDownList)
                place.height = 12; // the closed box; the rest is the list that drops down
            EXPECT_TRUE(inside(place, bounds)) << control.id << " " << qPrintable(control.text);
            if (control.kind == K::BitmapButton || control.kind == K::PushLikeCheckBox)
                buttons.push_back(control.place);
        }
        // Starting j after i compares each pair once and no button with itself.
        for (size_t i = 0; i < buttons.size(); ++i)
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                // Buttons may touch. One at x 89 with width 14 covers 89 to 102, so a neighbour at
                // 103 does not intersect it.
                const QRect a(buttons[i].x, buttons[i].y, buttons[i].width, buttons[i].height);
                const QRect b(buttons[j].x, buttons[j].y, buttons[j].width, buttons[j].height);
                EXPECT_FALSE(a.intersects(b))
                    << buttons[i].x << "," << buttons[i].y << " / " << buttons[j].x << "," << buttons[j].y;
            }
    }
}

TEST(DialogUnits, ConvertOnTheSixByThirteenBaseUnit) {
    EXPECT_EQ(dialogUnitsToPixelsX(4), 6);
    EXPECT_EQ(dialogUnitsToPixelsX(3), 5); // 4.5 rounds up
    EXPECT_EQ(dialogUnitsToPixelsY(8), 13);
    EXPECT_EQ(dialogUnitsToPixelsY(3), 5); // 4.875
    // The two points are the inclusive corners. The left edge is 3 * 6 / 4 = 4.5, rounded to 5,
    // and the right edge is (3 + 79) * 6 / 4 = 123, so the last pixel is 122. Converting the width
    // alone would give 118.5, rounded to 119, and end one pixel further right.
    EXPECT_EQ(dialogUnitsToPixels({3, 3, 79, 96}), QRect(QPoint(5, 5), QPoint(122, 160)));
    // 167 * 6 / 4 = 250.5 rounds to 251 and 102 * 13 / 8 = 165.75 rounds to 166.
    EXPECT_EQ(panelSizeInPixels(chordPanelTemplate()), QSize(251, 166));
    EXPECT_EQ(panelSizeInPixels(fretPanelTemplate()), QSize(552, 166));
}

TEST(DisplayButtons, PixelRectanglesOverThePlaceholders) {
    // Not the plain conversion of the placeholder: that covers x 5 to 122 and y 5 to 160, while
    // this rectangle covers x 6 to 121 and y 6 to 158.
    EXPECT_EQ(chordDiagramButtonRect(), QRect(6, 6, 116, 153));
    EXPECT_EQ(fretDisplayButtonRect(), QRect(6, 6, 540, 97));
}

// Vector equality checks the order too. The template marks the mode box as sorted, so the order of
// adding need not be the order shown: by alphabet "All notes" comes before "All positions".
TEST(FretModeBox, TextsInTheOrderTheyAreAdded) {
    EXPECT_EQ(
        fretModeTexts(),
        (std::vector<QString>{"Current chord", "Current chord - All positions", "Current chord - All notes",
                              "Scale manager - All known scales :", "Scale manager - Scale matches :"}));
    EXPECT_EQ(scaleManagerDisabledText(), "Scale manager : Disabled");
}

} // namespace
