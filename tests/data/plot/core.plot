# Set-up, window, maps, a relative line and a rectangle marker.
# Every value in core.expected is worked by hand at 56.7 twips a page mm.
pinitialize 0 0 1 1 2
cx 10
cy 10
Curxs
pwindow 20 0 120 10 200 0 100 5 0   # x: 10 mm a unit from page 20; y: -20 mm a unit from page 200
Curxs
Curys
cx 5
cy 5
pmoveto 1 1
plinerelto 5 -2 2
ticmark 5 5 4 2 0                   # 3 mm by 4 mm, centred on (5, 5)
pKind
