G00 Z2.5400
G00 X1 Y1
G01 X2 Y2

























G00 Z5
M30
