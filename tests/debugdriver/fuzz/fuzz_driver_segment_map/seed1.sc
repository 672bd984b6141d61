; map
(F80H)	DIGIT0
[F90H]	4
(0A0)	X
