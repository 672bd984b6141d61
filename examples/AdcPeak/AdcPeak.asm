; AdcPeak.asm: a peak detector for the 24-bit ADC of a QX107.
;
; The main loop reads the upper 16 bits of the ADC result LOOPS times and
; keeps the highest reading in PEAKH:PEAKL, then stops at Done. The program
; is written to be tested without a board: pemsim-run feeds the ADC from
; samples.txt and checks PEAKH:PEAKL at Done (see the manual, "Firmware tests
; in CI"):
;
;   pemsim-run --chip QX107 --adc samples.txt --break Done \
;              --expect PEAKH:2be=0x7F12 --junit report.xml AdcPeak.hex

        #include "QX107.inc"

LOOPS       equ     0x0400          ; readings taken before Done

PEAKH       equ     0x20            ; the highest reading, high byte first
PEAKL       equ     0x21
COUNTH      equ     0x22            ; readings still to take
COUNTL      equ     0x23

            org     0x0000
Main:
            clrf    PEAKH, ACCESS
            clrf    PEAKL, ACCESS
            movlw   high(LOOPS)
            movwf   COUNTH, ACCESS
            movlw   low(LOOPS)
            movwf   COUNTL, ACCESS

Reading:
            movf    ADCRM, W, ACCESS
            subwf   PEAKL, W, ACCESS        ; PEAK - ADC: C = 0 when the ADC is higher
            movf    ADCRH, W, ACCESS
            subwfb  PEAKH, W, ACCESS
            btfsc   STATUS, C, ACCESS
            bra     Next
            movf    ADCRH, W, ACCESS        ; a new peak
            movwf   PEAKH, ACCESS
            movf    ADCRM, W, ACCESS
            movwf   PEAKL, ACCESS
Next:
            decf    COUNTL, F, ACCESS
            btfss   STATUS, C, ACCESS       ; no borrow: the high byte stays
            decf    COUNTH, F, ACCESS
            movf    COUNTL, W, ACCESS
            iorwf   COUNTH, W, ACCESS
            btfss   STATUS, Z, ACCESS
            bra     Reading

Done:
            sleep

            end
