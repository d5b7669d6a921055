	.text
	.stabs "x.c",100,0,0,.Ltext
.Ltext:
	.stabs "int:t1=r1;-2147483648;2147483647;",128,0,0,0
	.stabs "char:t2=r2;0;127;",128,0,0,0
	.stabs "point:T3=s8x:1,0,32;y:1,32,32;;",128,0,0,0
	.stabs "colour:T4=eRED:0,GREEN:1,BLUE:5,;",128,0,0,0
	.stabs "point_t:t5=*3",128,0,0,0
	.stabs "node:T6=s8next:7=*6,0,32;\\",128,0,0,0
	.stabs "value:1,32,32;;",128,0,0,0
	.stabs "table:G8=ar1;0;9;2",32,0,0,0
	.stabs "origin:S3",38,0,0,origin
	.stabs "add:F1",36,0,3,add
	.stabs "p:p5",160,0,3,8
	.stabs "k:P1",64,0,3,4
add:
	.stabn 68,0,4,.L1-add
.L1:
	nop
	.stabs "s:1",128,0,4,-4
	.stabn 192,0,0,.L2-add
.L2:
	nop
	.stabn 68,0,5,.L3-add
.L3:
	nop
	.stabn 224,0,0,.L4-add
.L4:
	jr $31
	.stabs "",36,0,0,.L5-add
.L5:
	.data
origin:	.word 0, 0
