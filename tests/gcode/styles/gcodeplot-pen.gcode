G00 S1; endstops
G00 E0; no extrusion
G01 S1; endstops
G01 E0; no extrusion
G21; millimeters
G91 G0 F300.000 Z15.000; pen park !!Zpark
G90; absolute
G28 X; home
G28 Y; home
G28 Z; home
G00 F300.000 Z15.000; pen park !!Zpark
G00 F2400.000 X10.000 Y10.000; move !!Xleft+10.000 Ybottom+10.000
G00 F300.000 Z14.000; pen down !!Zwork
G01 F1000.000 X20.000 Y10.000; draw !!Xleft+20.000 Ybottom+10.000
G01 F1000.000 X20.000 Y20.000; draw !!Xleft+20.000 Ybottom+20.000
G01 F1000.000 X10.000 Y20.000; draw !!Xleft+10.000 Ybottom+20.000
G01 F1000.000 X10.000 Y10.000; draw !!Xleft+10.000 Ybottom+10.000
G00 F300.000 Z16.000; pen up !!Zlift
G00 F2400.000 X70.000 Y70.000; move !!Xleft+70.000 Ybottom+70.000
G00 F300.000 Z14.000; pen down !!Zwork
G01 F1000.000 X80.000 Y70.000; draw !!Xleft+80.000 Ybottom+70.000
G01 F1000.000 X75.000 Y78.000; draw !!Xleft+75.000 Ybottom+78.000
G01 F1000.000 X70.000 Y70.000; draw !!Xleft+70.000 Ybottom+70.000
G00 F300.000 Z16.000; pen up !!Zlift
G00 F2400.000 X70.000 Y10.000; move !!Xleft+70.000 Ybottom+10.000
G00 F300.000 Z14.000; pen down !!Zwork
G01 F1000.000 X80.000 Y10.000; draw !!Xleft+80.000 Ybottom+10.000
G01 F1000.000 X80.000 Y20.000; draw !!Xleft+80.000 Ybottom+20.000
G01 F1000.000 X70.000 Y20.000; draw !!Xleft+70.000 Ybottom+20.000
G01 F1000.000 X70.000 Y10.000; draw !!Xleft+70.000 Ybottom+10.000
G00 F300.000 Z16.000; pen up !!Zlift
G00 F2400.000 X10.000 Y70.000; move !!Xleft+10.000 Ybottom+70.000
G00 F300.000 Z14.000; pen down !!Zwork
G01 F1000.000 X20.000 Y70.000; draw !!Xleft+20.000 Ybottom+70.000
G01 F1000.000 X15.000 Y78.000; draw !!Xleft+15.000 Ybottom+78.000
G01 F1000.000 X10.000 Y70.000; draw !!Xleft+10.000 Ybottom+70.000
G00 F300.000 Z16.000; pen up !!Zlift
G00 F2400.000 X40.000 Y40.000; move !!Xleft+40.000 Ybottom+40.000
G00 F300.000 Z14.000; pen down !!Zwork
G01 F1000.000 X50.000 Y40.000; draw !!Xleft+50.000 Ybottom+40.000
G01 F1000.000 X50.000 Y50.000; draw !!Xleft+50.000 Ybottom+50.000
G01 F1000.000 X40.000 Y50.000; draw !!Xleft+40.000 Ybottom+50.000
G01 F1000.000 X40.000 Y40.000; draw !!Xleft+40.000 Ybottom+40.000
G00 F300.000 Z16.000; pen up !!Zlift
G00 F300.000 Z15.000; pen park !!Zpark
G00 F2400.000 X0.000 Y0.000; home
