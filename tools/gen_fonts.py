#!/usr/bin/python3
"""Makes the desktop clock's two font files from fonts that Debian ships.

  DTFont1.fnt  face "Bitwise":      DSEG14 Classic Bold (fonts-dseg), a
               fourteen-segment digital face with letters for the date.
  DTFont2.fnt  face "White Rabbit": DejaVu Sans Mono Bold (fonts-dejavu-core).

The naming records are rewritten so that the faces carry our names, as the
fonts' licences require of modified versions. The licence texts are copied
beside them.   Usage: gen_fonts.py OUTDIR
"""
import os
import shutil
import sys

from fontTools.ttLib import TTFont

# file, source, face, licence, horizontal scale: the digital face is
# condensed so that a time line 72 pixels high fits the clock's 340 pixels.
FONTS = [
    ('DTFont1.fnt', '/usr/share/fonts/truetype/dseg/DSEG14Classic-Bold.ttf', 'Bitwise',
     '/usr/share/doc/fonts-dseg/copyright', 0.62),
    ('DTFont2.fnt', '/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf', 'White Rabbit',
     '/usr/share/doc/fonts-dejavu-core/copyright', 1.0),
]


def condense(font, scale):
    """Scales every glyph and its metrics horizontally."""
    if scale == 1.0:
        return
    glyf = font['glyf']
    for name in font.getGlyphOrder():
        glyph = glyf[name]
        if glyph.isComposite():
            for component in glyph.components:
                component.x = int(round(component.x * scale))
        elif glyph.numberOfContours > 0:
            glyph.coordinates.scale((scale, 1.0))
            glyph.coordinates.toInt()
    for name in font.getGlyphOrder():
        glyf[name].recalcBounds(glyf)
    metrics = font['hmtx'].metrics
    for name, (advance, lsb) in metrics.items():
        metrics[name] = (int(round(advance * scale)), int(round(lsb * scale)))
    font['OS/2'].xAvgCharWidth = int(round(font['OS/2'].xAvgCharWidth * scale))


def rename(font, family):
    names = font['name']
    postscript = family.replace(' ', '') + '-Bold'
    wanted = {1: family, 2: 'Bold', 4: family + ' Bold', 6: postscript, 16: family, 17: 'Bold'}
    for record in list(names.names):
        if record.nameID in (1, 2, 3, 4, 6, 16, 17, 18):
            names.removeNames(nameID=record.nameID)
    for name_id, text in wanted.items():
        names.setName(text, name_id, 3, 1, 0x409)  # Windows, Unicode BMP, US English
        names.setName(text, name_id, 1, 0, 0)      # Macintosh, Roman
    names.setName(family + ' Bold; Caldrin Veda desktop clock', 3, 3, 1, 0x409)
    if 'CFF ' in font:
        font['CFF '].cff.fontNames = [postscript]


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for target, source, family, licence, scale in FONTS:
        font = TTFont(source)
        condense(font, scale)
        rename(font, family)
        font.save(os.path.join(out, target))
        shutil.copyfile(licence, os.path.join(out, target.replace('.fnt', '-LICENSE.txt')))


if __name__ == '__main__':
    main()
