; ¶¨Ê±Æ÷
        movlw 1
