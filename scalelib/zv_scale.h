/* ZV_SCALE: the catalogue of 29 scales, looked up by index and by name.
 * Plain C exports; the library allocates nothing and keeps no state. */
#pragma once

#if defined(ZV_SCALE_BUILDING)
#define ZV_SCALE_API __attribute__((visibility("default")))
#else
#define ZV_SCALE_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Scale number of any name outside the catalogue: the empty scale. */
enum { ZV_UNKNOWN_SCALE = 1000 };

/* Number of catalogue rows: 29. */
ZV_SCALE_API int GetScalesKnown(void);

/* Copies the display name of index 0..28 (at most 23 characters plus NUL)
 * into name; any other index leaves name untouched. Always returns 1. */
ZV_SCALE_API int GetScaleNames(int index, char *name);

/* Fills mask[k] with 0 when the note k semitones above the root belongs to
 * the named scale, else 1 (twelve 1s for an unknown name). Returns the
 * scale number, as GetScaleNumber. */
ZV_SCALE_API int GetScale(int mask[12], const char *scaleName);

/* Copies the scale's comment (at most 313 characters plus NUL), or
 * "Unknown scale", into text. Returns the scale number. */
ZV_SCALE_API int GetComments(const char *scaleName, char *text);

/* 0..28 for a catalogue name in any letter case (nothing trimmed), 1000
 * for any other text. */
ZV_SCALE_API int GetScaleNumber(const char *scaleName);

#ifdef __cplusplus
}
#endif
