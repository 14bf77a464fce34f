// Two-bit registered sum with a small RAM and a LUT-RAM.
module small (input clk, input [1:0] din, output [1:0] dout);
endmodule
