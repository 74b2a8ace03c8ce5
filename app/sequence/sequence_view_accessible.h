// What a screen reader finds in a sequence window: a list whose items are
// the chords, each named by its number and as the chord diagram is
// ("Chord 2: A Minor, position 1 of 4: x 0 2 2 1 0, fingers - 2 3 1 -"),
// the selected chords selected and the selected chord the current item.
#pragma once

class CQuorView;

// Installs, once, the factory that gives every CQuorView its accessible
// interface.
void installSequenceViewAccessible();
// The keyboard moved the view's selection: the new current item is news.
void notifySequenceSelectionMoved(CQuorView *view);
