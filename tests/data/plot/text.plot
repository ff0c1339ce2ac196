# Text at its baseline, with and without the box behind it, and a filled box.
# Worked by hand: TextHeight 20 x size and TextWidth 10 x size x bytes, twips.
pinitialize 0 0 1 1 2
ptext "AB" 10 20 10          # top at 1134 - 0.8 x 200 = 974
pclear 1
ptext "AB" 10 20 0           # the box from y 1134 - 140 to 1134 + 20, x 567 to 767
pclear 0
pFillBox 10 10 30 20 255
