# Writes the SVG pictures of app/res/pictures: python3 generate.py <folder>.
# The SVGs are checked in; edit this script and run it again to change them.
import os, sys
OUT = sys.argv[1]
os.makedirs(OUT, exist_ok=True)

INK = "#1d2a1a"      # outlines
GREEN = "#3a9d23"
LIGHT = "#8fd14f"
DARK = "#2a6e19"
AMBER = "#e6a700"
AMBER_D = "#a87a00"
RED = "#d32f2f"
BLUE = "#2f6fd6"
BLUE_L = "#9cc2f5"
PAPER = "#fbfbf6"
GREY = "#8a9487"
WOOD = "#b5793a"
WOOD_D = "#7a4f22"

def svg(name, w, h, body, vb=None):
    vb = vb or f"0 0 {w} {h}"
    with open(os.path.join(OUT, name), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{vb}">\n{body}\n</svg>\n')

def R(x, y, w, h, fill="none", stroke=INK, sw=1, rx=0, extra=""):
    # crisp 1px outline: box covers x..x+w, y..y+h in pixels
    if stroke and stroke != "none":
        return (f'<rect x="{x+0.5}" y="{y+0.5}" width="{w-1}" height="{h-1}" rx="{rx}" fill="{fill}" '
                f'stroke="{stroke}" stroke-width="{sw}" {extra}/>')
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{fill}" {extra}/>'

def F(x, y, w, h, fill):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{fill}"/>'

def P(d, fill="none", stroke=INK, sw=1, extra=""):
    return f'<path d="{d}" fill="{fill}" stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round" stroke-linecap="round" {extra}/>'

def C(cx, cy, r, fill, stroke=INK, sw=1):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}" stroke="{stroke}" stroke-width="{sw}"/>'

def small(name, body):
    svg(name, 16, 16, body)

# ---------------------------------------------------------------- motifs
def page(x=2, y=1, w=11, h=14):
    fold = 4
    d = f"M{x+0.5} {y+0.5} H{x+w-fold-0.5} L{x+w-0.5} {y+fold+0.5} V{y+h-0.5} H{x+0.5} Z"
    fd = f"M{x+w-fold-0.5} {y+0.5} V{y+fold+0.5} H{x+w-0.5}"
    return P(d, PAPER) + P(fd, "#e4e4dc")

def plus_badge(cx=12, cy=12):
    return (C(cx, cy, 3.5, GREEN, DARK) +
            F(cx-2, cy-0.5, 4, 1, "#ffffff") + F(cx-0.5, cy-2, 1, 4, "#ffffff"))

def folder():
    back = P("M1.5 3.5 H6 L7.5 5 H13.5 V13.5 H1.5 Z", AMBER_D)
    front = P("M1.5 13.5 L3.5 7.5 H15.5 L13.5 13.5 Z", AMBER)
    return back + front

def floppy(color=BLUE):
    body = P("M1.5 1.5 H12.5 L14.5 3.5 V14.5 H1.5 Z", color)
    label = R(4, 2, 8, 5, PAPER)
    shutter = R(4, 10, 8, 5, "#dfe6f0")
    slot = F(9, 11, 2, 3, INK)
    return body + label + shutter + slot

def card(x, y, w=6, h=8, fill=PAPER, stroke=INK):
    # a chord card: box with a tiny 3-string grid
    s = R(x, y, w, h, fill, stroke)
    for i in range(1, w-1, 2):
        s += F(x+i, y+3, 1, h-4, GREY)
    return s

def arrow_right(x, y, color=GREEN):   # 6 wide 5 high, tip at x+6
    return P(f"M{x} {y+1.5} H{x+3} V{y} L{x+6} {y+2.5} L{x+3} {y+5} V{y+3.5} H{x} Z", color, DARK)

def arrow_left(x, y, color=GREEN):
    return P(f"M{x+6} {y+1.5} H{x+3} V{y} L{x} {y+2.5} L{x+3} {y+5} V{y+3.5} H{x+6} Z", color, DARK)

def strings_bg(x0=2, x1=14, n=6, y0=2, y1=14):
    s = ""
    for i in range(n):
        x = x0 + i * (x1 - x0) // (n - 1)
        s += F(x, y0, 1, y1 - y0, "#6f7c6b")
    return s

def fret_patch(x=1, y=3, w=14, h=10):
    s = R(x, y, w, h, WOOD, WOOD_D)
    for fx in range(x+4, x+w-1, 4):
        s += F(fx, y+1, 1, h-2, "#e8d6a8")
    for sy in range(y+2, y+h-1, 2):
        s += F(x+1, sy, w-2, 1, "#d9d9d9")
    return s

def dot(cx, cy, color=LIGHT, r=1.5):
    return C(cx, cy, r, color, DARK, 0.8)

# ---------------------------------------------------------------- main toolbar
small("file_new.svg", page() + plus_badge())
small("file_open.svg", folder())
small("file_save.svg", floppy())
small("file_print.svg",
      R(4, 1, 8, 6, PAPER) +
      P("M1.5 6.5 H14.5 V12.5 H1.5 Z", "#b9c2b6") +
      F(11, 8, 2, 1, GREEN) +
      R(4, 10, 8, 5, PAPER) + F(5, 12, 6, 1, GREY))

def logo(x, y, s):
    # the program's mark: a chord diagram with three green fingers
    body = R(x, y, s, s, DARK, INK, rx=2)
    g = ""
    cols = 4
    for i in range(cols):
        gx = x + 3 + i * (s - 6) // (cols - 1)
        g += F(gx, y + 3, 1, s - 6, "#e9f5de")
    for j in range(3):
        gy = y + 3 + j * (s - 6) // 2
        g += F(x + 3, gy, s - 6, 1, "#e9f5de")
    return body + g

about = logo(1, 1, 14) + C(6, 6.5, 1.6, LIGHT, INK, 0.8) + C(10, 10.5, 1.6, LIGHT, INK, 0.8)
small("app_about.svg", about)

# ---------------------------------------------------------------- sequence player
small("seq_play.svg", P("M4.5 2.5 L13.5 8 L4.5 13.5 Z", GREEN, DARK))
small("seq_stop.svg", R(3, 3, 10, 10, RED, "#7f1717", rx=1))
small("seq_go_start.svg",
      F(2, 3, 2, 10, INK) + P("M9.5 3.5 L4.5 8 L9.5 12.5 Z", GREEN, DARK) + P("M14.5 3.5 L9.5 8 L14.5 12.5 Z", GREEN, DARK))
small("seq_go_end.svg",
      F(12, 3, 2, 10, INK) + P("M1.5 3.5 L6.5 8 L1.5 12.5 Z", GREEN, DARK) + P("M6.5 3.5 L11.5 8 L6.5 12.5 Z", GREEN, DARK))

# ---------------------------------------------------------------- sequence edit
SEL = BLUE
small("seq_insert_begin.svg",
      F(1, 1, 2, 14, INK) + card(4, 5, 6, 9, "#d8f0c8", DARK) + card(10, 5, 6, 9) + arrow_left(5, 0))
NEWC = "#d8f0c8"
SELC = "#cfe0fb"
small("seq_insert_before.svg",
      card(1, 5, 6, 9, NEWC, DARK) + card(9, 5, 6, 9, SELC, SEL) + arrow_right(3, 0))
small("seq_insert_after.svg",
      card(1, 5, 6, 9, SELC, SEL) + card(9, 5, 6, 9, NEWC, DARK) + arrow_left(7, 0))
small("seq_replace.svg",
      card(5, 6, w=7, h=9, fill="#d8f0c8", stroke=DARK) +
      P("M3 5 A5 5 0 0 1 12 3", "none", GREEN, 1.4) + P("M12.5 0.8 L12.5 3.5 L9.8 3.5", "none", GREEN, 1.2))
small("edit_cut.svg",
      C(4.5, 12, 2.2, "#ffffff", INK, 1.2) + C(11.5, 12, 2.2, "#ffffff", INK, 1.2) +
      P("M5.8 10.2 L11 1.5", "none", "#5c6b73", 1.6) + P("M10.2 10.2 L5 1.5", "none", "#5c6b73", 1.6))
small("edit_copy.svg", card(2, 1, 8, 10) + card(6, 5, 8, 10, fill="#eef6ff", stroke=BLUE))
def clipboard():
    return (R(2, 2, 12, 13, "#c99a5b", WOOD_D, rx=1) + R(4, 4, 8, 10, PAPER) +
            R(5, 1, 6, 3, "#9aa3a8") + F(5, 7, 6, 1, GREY) + F(5, 9, 6, 1, GREY))
small("seq_paste_before.svg", clipboard() + arrow_left(0, 9))
small("seq_paste_after.svg", clipboard() + arrow_right(10, 9))
small("seq_remove_all.svg",
      card(1, 4) + card(5, 4) + card(9, 4) +
      P("M4 5 L12 13 M12 5 L4 13", "none", RED, 2.2))
small("seq_send_to_panel.svg",
      card(1, 7) + P("M6 10.5 C9 10.5 10 7 10 4", "none", GREEN, 1.5) + P("M7.8 5.5 L10 2.8 L12.2 5.5", "none", GREEN, 1.5) +
      R(10, 9, 6, 7, DARK, INK) + F(12, 10, 1, 5, "#e9f5de") + F(14, 10, 1, 5, "#e9f5de"))
small("seq_properties.svg",
      R(1, 1, 14, 14, PAPER, INK, rx=1) +
      F(3, 4, 10, 1, GREY) + F(3, 8, 10, 1, GREY) + F(3, 12, 10, 1, GREY) +
      R(8, 2, 3, 5, AMBER, INK) + R(4, 6, 3, 5, GREEN, INK) + R(9, 10, 3, 5, BLUE, INK))

# ---------------------------------------------------------------- chord panel
small("chord_info.svg",
      C(8, 8, 6.5, BLUE, "#173a75", 1) + F(7, 7, 2, 5, "#ffffff") + F(7, 4, 2, 2, "#ffffff"))
small("chord_strum.svg",
      strings_bg() + P("M4 2.5 C9 5 7 9 12 13.5", "none", GREEN, 2) + P("M9 13.8 L12.3 13.8 L12.3 10.6", "none", GREEN, 1.6))
small("chord_arpeggio.svg",
      strings_bg() + dot(2.5, 12.5) + dot(4.9, 10.5) + dot(7.3, 8.5) + dot(9.7, 6.5) + dot(12.1, 4.5) + dot(14.5, 2.5, AMBER))
def speaker():
    return P("M1.5 5.5 H4.5 L8.5 2 V14 L4.5 10.5 H1.5 Z", "#c8d0c4")
small("shut_up.svg", speaker() + P("M10.5 5.5 L14.5 10.5 M14.5 5.5 L10.5 10.5", "none", RED, 2))
# gear
import math
def gear(cx, cy, ro, ri, teeth, fill):
    pts = []
    for i in range(teeth * 2):
        a = math.pi * i / teeth
        r = ro if i % 2 == 0 else ri
        for da in (-0.28, 0.28):
            pts.append((cx + r * math.cos(a + da * math.pi / teeth * 1.6), cy + r * math.sin(a + da * math.pi / teeth * 1.6)))
    d = "M" + " L".join(f"{x:.2f} {y:.2f}" for x, y in pts) + " Z"
    return P(d, fill, INK, 1) + C(cx, cy, ri * 0.42, PAPER, INK, 1)
small("settings.svg", gear(8, 8, 7, 5, 8, "#8e9a8a"))
def pattern_grid(x, y, cols, rows, cell, on):
    s = ""
    for r in range(rows):
        for c in range(cols):
            cx, cy = x + c * cell, y + r * cell
            s += R(cx, cy, cell + 1, cell + 1, "#1a1a1a", "#4caf2a")
            if (c, r) in on:
                s += P(f"M{cx+1.5} {cy+1.5} L{cx+cell-0.5} {cy+cell-0.5} M{cx+cell-0.5} {cy+1.5} L{cx+1.5} {cy+cell-0.5}", "none", "#9cff6a", 1.3)
    return s
small("pattern_settings.svg", R(1, 1, 14, 14, "#1a1a1a", DARK) + pattern_grid(2, 2, 3, 3, 4, {(0, 0), (1, 1), (2, 0), (0, 2), (2, 2)}))
def loop(color):
    return (P("M3.2 10.5 A5.2 5.2 0 0 1 8 2.8 A5.2 5.2 0 0 1 13.2 8", "none", color, 1.6) +
            P("M11.2 6.4 L13.2 8.6 L15.2 6.4", "none", color, 1.6) +
            P("M12.8 5.5 A5.2 5.2 0 0 1 8 13.2", "none", color, 1.6))
small("continuous_idle.svg", loop("#6d7a69") + P("M6 5.5 L11 8 L6 10.5 Z", GREEN, DARK))
small("continuous_playing.svg",
      C(8, 8, 7.5, "#fff4cf", "none", 0) + loop(AMBER_D) + R(5, 5, 6, 6, RED, "#7f1717"))

# ---------------------------------------------------------------- fretboard panel
small("fret_new_config.svg", fret_patch() + plus_badge(12, 12))
small("fret_save_config.svg", floppy(GREEN.replace("#3a9d23", "#2e7d32")))
small("fret_open_config.svg", folder() + dot(9, 10.5, LIGHT, 1.6))
small("fret_config_comments.svg",
      page(2, 1, 11, 14) + F(4, 6, 7, 1, GREY) + F(4, 8, 7, 1, GREY) + F(4, 10, 5, 1, GREY) +
      P("M9.5 14.5 L15 9 L13.5 7.5 L8 13 Z", AMBER, INK, 0.9))
small("fret_move_left.svg", fret_patch(1, 6, 14, 9) + arrow_left(2, 0))
small("fret_move_right.svg", fret_patch(1, 6, 14, 9) + arrow_right(8, 0))
small("fret_remove_marks.svg",
      fret_patch() + dot(5, 7) + dot(9, 9, AMBER) +
      P("M7 14.5 L11 10.5 L15 14.5 Z", "#f2a7b8", INK, 0.9) + P("M3.5 14.5 H15", "none", INK, 1))
small("mouse_tracing.svg",
      P("M3.5 1.5 L3.5 13 L6.3 10.4 L8.4 14.8 L10.3 13.9 L8.2 9.6 L12 9.6 Z", "#ffffff", INK, 1))
small("hold_key.svg",
      C(5, 8, 3.6, AMBER, INK, 1) + C(5, 8, 1.2, PAPER, INK, 0.8) +
      P("M8.5 7 H15 V9 H8.5 Z M12 9 V11.5 M14 9 V11", AMBER, INK, 1))
small("chord_matches.svg",
      R(1, 1, 9, 11, DARK, INK) + F(3, 2, 1, 9, "#e9f5de") + F(5, 2, 1, 9, "#e9f5de") + F(7, 2, 1, 9, "#e9f5de") +
      C(10, 9.5, 3.6, "#d6ecff", INK, 1.3) + P("M12.6 12.1 L15 14.5", "none", INK, 2.2))
small("refresh_matches.svg",
      P("M13.2 6.5 A5.6 5.6 0 0 0 3 5.5", "none", GREEN, 1.8) + P("M1.8 2.6 L2.8 6.3 L6.4 5.1", "none", GREEN, 1.6) +
      P("M2.8 9.5 A5.6 5.6 0 0 0 13 10.5", "none", GREEN, 1.8) + P("M14.2 13.4 L13.2 9.7 L9.6 10.9", "none", GREEN, 1.6))
small("lock_config.svg",
      P("M5 7.5 V5 A3 3 0 0 1 11 5 V7.5", "none", "#5c6b73", 1.8) +
      R(3, 7, 10, 8, AMBER, INK, rx=1) + F(7, 9, 2, 4, INK))
# The same padlock open: the shackle lifted, its left leg out of the body.
small("lock_config_open.svg",
      P("M11 7.5 V3 A3 3 0 0 0 5 3 V4.5", "none", "#5c6b73", 1.8) +
      R(3, 7, 10, 8, AMBER, INK, rx=1) + F(7, 9, 2, 4, INK))
small("scale_comments.svg",
      P("M1.5 2.5 H14.5 V11.5 H7 L4 14.5 V11.5 H1.5 Z", "#fff7d6", INK) +
      F(4, 5, 8, 1, GREY) + F(4, 8, 6, 1, GREY))

# ---------------------------------------------------------------- larger pictures
FONT = "font-family=\"DejaVu Sans, Liberation Sans, Arial, sans-serif\""

def neck(x, y, w, h, frets, dots):
    s = f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="3" fill="url(#wood)" stroke="#3b2410" stroke-width="2"/>'
    s += f'<rect x="{x}" y="{y}" width="8" height="{h}" fill="#efe6cf"/>'
    fw = (w - 8) / frets
    for i in range(1, frets + 1):
        fx = x + 8 + i * fw
        s += f'<rect x="{fx-1.5:.1f}" y="{y+1}" width="3" height="{h-2}" fill="#d9d2bd"/>'
    for i in (3, 5, 7):
        if i <= frets:
            s += f'<circle cx="{x + 8 + (i - 0.5) * fw:.1f}" cy="{y + h/2}" r="4" fill="#e9e0c4" opacity="0.8"/>'
    sp = h / 6
    for j in range(6):
        sy = y + sp / 2 + j * sp
        s += f'<rect x="{x}" y="{sy - 0.8 - j*0.2:.1f}" width="{w}" height="{1.6 + j*0.4:.1f}" fill="#f4f4f4" opacity="0.9"/>'
    for (string, fret) in dots:   # string 0 = low E at the bottom
        cx = x + 8 + (fret - 0.5) * fw
        cy = y + sp / 2 + (5 - string) * sp
        s += f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{sp*0.42:.1f}" fill="#8fd14f" stroke="#1d2a1a" stroke-width="2"/>'
    return s

WOOD_GRAD = ('<linearGradient id="wood" x1="0" y1="0" x2="0" y2="1">'
             '<stop offset="0" stop-color="#5a3515"/><stop offset="0.5" stop-color="#7a4a1f"/>'
             '<stop offset="1" stop-color="#5a3515"/></linearGradient>')
BG_GRAD = ('<linearGradient id="bg" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0" stop-color="#16300f"/><stop offset="1" stop-color="#050a04"/></linearGradient>')

splash = (f'<defs>{WOOD_GRAD}{BG_GRAD}</defs>'
          '<rect width="420" height="260" fill="url(#bg)"/>'
          '<rect x="0.5" y="0.5" width="419" height="259" fill="none" stroke="#3a9d23"/>'
          + neck(20, 150, 380, 78, 7, [(1, 3), (2, 2), (4, 1)]) +
          f'<text x="24" y="92" {FONT} font-size="72" font-weight="bold" fill="#f3f7ee">Quor</text>'
          f'<text x="244" y="58" {FONT} font-size="16" fill="#8fd14f">Chords, scales and</text>'
          f'<text x="244" y="80" {FONT} font-size="16" fill="#8fd14f">chord sequences</text>'
          f'<text x="244" y="102" {FONT} font-size="13" fill="#b9c7b2">for guitarists</text>'
          f'<text x="24" y="130" {FONT} font-size="12" fill="#b9c7b2">Starting up ...</text>')
svg("splash.svg", 420, 260, splash)

bulb = ('<rect width="285" height="60" fill="#000000"/>'
        '<circle cx="30" cy="25" r="17" fill="#ffe26a" opacity="0.25"/>'
        '<path d="M30 9 A13 13 0 0 1 38 32 Q36 35 36 38 H24 Q24 35 22 32 A13 13 0 0 1 30 9 Z" fill="#ffd83b" stroke="#e6a700" stroke-width="2"/>'
        '<path d="M26 30 Q30 20 34 30" fill="none" stroke="#a87a00" stroke-width="1.5"/>'
        '<rect x="24" y="39" width="12" height="4" rx="1" fill="#b0b0b0"/>'
        '<rect x="25" y="44" width="10" height="4" rx="1" fill="#909090"/>'
        '<rect x="27" y="49" width="6" height="3" rx="1" fill="#707070"/>'
        f'<text x="62" y="37" {FONT} font-size="20" font-weight="bold" fill="#14aa00">Did you know...</text>'
        '<rect x="62" y="46" width="210" height="2" fill="#14aa00" opacity="0.6"/>')
svg("tip_bulb.svg", 285, 60, bulb)

author = (f'<defs>{BG_GRAD}'
          '<radialGradient id="body" cx="0.4" cy="0.4" r="0.7"><stop offset="0" stop-color="#f0b45a"/>'
          '<stop offset="1" stop-color="#a8611f"/></radialGradient></defs>'
          '<rect width="231" height="172" fill="url(#bg)"/>'
          # guitar, leaning
          '<g transform="rotate(-32 115 95)">'
          '<rect x="104" y="6" width="22" height="26" rx="4" fill="#3b2410"/>'
          + ''.join(f'<circle cx="{x}" cy="{y}" r="2.5" fill="#d9d2bd"/>' for x, y in ((101, 12), (101, 20), (101, 28), (129, 12), (129, 20), (129, 28))) +
          '<rect x="108" y="30" width="14" height="66" fill="#5a3515"/>'
          + ''.join(f'<rect x="108" y="{y}" width="14" height="1.5" fill="#d9d2bd"/>' for y in range(38, 96, 9)) +
          '<ellipse cx="115" cy="108" rx="30" ry="24" fill="url(#body)" stroke="#3b2410" stroke-width="2"/>'
          '<ellipse cx="115" cy="142" rx="38" ry="27" fill="url(#body)" stroke="#3b2410" stroke-width="2"/>'
          '<rect x="90" y="118" width="50" height="14" fill="url(#body)"/>'
          '<circle cx="115" cy="118" r="10" fill="#1a0f05"/>'
          '<rect x="100" y="150" width="30" height="5" rx="1" fill="#3b2410"/>'
          + ''.join(f'<rect x="{109.5 + i*2.2:.1f}" y="30" width="0.8" height="122" fill="#f4f4f4"/>' for i in range(6)) +
          '</g>'
          # notes
          '<g fill="#8fd14f"><ellipse cx="178" cy="48" rx="7" ry="5"/><rect x="183" y="18" width="2.5" height="30"/>'
          '<path d="M185 18 Q198 24 194 36 Q194 28 185 26 Z"/>'
          '<ellipse cx="40" cy="140" rx="6" ry="4.5"/><ellipse cx="62" cy="132" rx="6" ry="4.5"/>'
          '<rect x="44.5" y="112" width="2.2" height="28"/><rect x="66.5" y="104" width="2.2" height="28"/>'
          '<path d="M44.5 112 L68.7 104 V109 L44.5 117 Z"/></g>')
svg("author.svg", 231, 172, author)

def app_icon(s=48):
    k = s / 48
    body = (f'<defs><linearGradient id="ig" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#3f8f27"/>'
            f'<stop offset="1" stop-color="#1d4d12"/></linearGradient></defs>'
            f'<rect x="2" y="2" width="44" height="44" rx="8" fill="url(#ig)" stroke="#10260a" stroke-width="2"/>')
    g = '<rect x="9" y="9" width="30" height="4" fill="#f3f7ee"/>'   # nut
    for i in range(6):
        g += f'<rect x="{9 + i*5.6:.1f}" y="9" width="1.8" height="30" fill="#f3f7ee"/>'
    for j in range(1, 4):
        g += f'<rect x="9" y="{11 + j*9.3:.1f}" width="31.8" height="1.6" fill="#f3f7ee"/>'
    for (i, j) in ((1, 2), (2, 1), (4, 0)):   # a C-shape: strings A, D, B
        g += f'<circle cx="{9.9 + i*5.6:.1f}" cy="{16.5 + j*9.3:.1f}" r="3.6" fill="#b8f57a" stroke="#10260a" stroke-width="1.3"/>'
    return body + g
svg("quor.svg", 48, 48, app_icon())

doc = ('<path d="M8.5 2.5 H30 L39.5 12 V45.5 H8.5 Z" fill="#fbfbf6" stroke="#1d2a1a" stroke-width="1.5" stroke-linejoin="round"/>'
       '<path d="M30 2.5 V12 H39.5" fill="#e4e4dc" stroke="#1d2a1a" stroke-width="1.5" stroke-linejoin="round"/>'
       '<rect x="13" y="8" width="14" height="3" fill="#2a6e19"/>'
       '<rect x="15" y="13" width="10" height="2" fill="#8a9487"/>')
for (cx, cy) in ((13, 19), (26, 19), (13, 32), (26, 32)):
    doc += f'<rect x="{cx}.5" y="{cy}.5" width="9" height="10" fill="#1a1a1a" stroke="#d32f2f"/>'
    for i in range(3):
        doc += f'<rect x="{cx+2+i*2.5:.1f}" y="{cy+4}" width="0.9" height="5" fill="#008080"/>'
    doc += f'<rect x="{cx+2}" y="{cy+2}" width="5" height="1.3" fill="#ffffff"/>'
svg("quor_document.svg", 48, 48, doc)

cursor = ('<path d="M1.5 1.5 V21 L6.3 16.6 L9.6 24 L12.6 22.6 L9.3 15.4 H15.5 Z" fill="#ffffff" stroke="#000000" stroke-width="1.2" stroke-linejoin="round"/>'
          '<rect x="15.5" y="15.5" width="14" height="15" fill="#1a1a1a" stroke="#3a9d23" stroke-width="1.5"/>'
          '<rect x="19" y="18" width="7" height="2" fill="#ffffff"/>'
          + ''.join(f'<rect x="{18.5 + i*2.4:.1f}" y="22" width="1" height="7" fill="#8fd14f"/>' for i in range(4)))
svg("drag_chord.svg", 32, 32, cursor)
