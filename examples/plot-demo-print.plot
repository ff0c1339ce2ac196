# A small drawing through the plotting class: a framed grid with a pressure
# polygon, a dashed line, markers and texts in Korean and English.
# The printer kind of plot-demo.plot (pen widths and fills as on paper).
# Print it with:  kdcheck plot --pdf 'OUT%d.pdf' plot-demo-print.plot
pinitialize 5 5 1 1 1
GetPrinterMode1 1
pgrid 10 0 150 10 2 0.5 10 0 90 8 2 0.5 0 8421504 14737632
ChangeColor 0 2
pbox 0 0 10 8 2
ChangeColor 16711680 2
pFillPoly [0 4 7 10 10 0] [0 1.5 5 6 8 8] 6 16764108
pline 0 0 10 8 2
plinedot 0 8 10 0 1 3 1.5
ChangeColor 255 2
ticmark 2 2 3 0 1
ticmark 4 4 3 1 1
ticmark 6 3 3 2 1
ticmark 8 5 3 4 1
ChangeColor 0 2
ptext "토압 분포 (kN/m²)" 0.2 -0.5 11
ptextC "깊이 (m)" 0 10 9.2 9
ptextR "변위 Displacement" -0.6 7.5 90 9
pvalue 12.5 7 2.5 3 1 9
pcircledot 5 4 1.2 0 0 1 2 1
