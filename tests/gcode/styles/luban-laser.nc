;Header Start
;header_type: laser
;renderMethod: line
;file_total_lines: 20
;estimated_time(s): 12.5
;is_rotate: false
;Header End

G90
G21
M3 P100
G0 X10 Y10 F3000
G1 X20 Y10 F1000 S255
G1 X20 Y20 S255
G0 X60 Y60 F3000
G1 X70 Y60 F1000 S255
G0 X12 Y14 F3000
G1 X14 Y20 F1000 S255
G0 X0 Y0 F3000
M5
