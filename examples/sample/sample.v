// A 4-bit counter with enable addresses a 32 x 4 ROM initialised from
// sample_ram.mif; the ROM's data drive four output pins and are written into a
// 16 x 4 RAM buffer.
module sample (input clk, input en, output [3:0] dout);
  reg [3:0] cnt;
  always @(posedge clk) if (en) cnt <= cnt + 4'd1;
  (* ram_init_file = "sample_ram.mif" *) reg [3:0] rom [0:31];
  reg [3:0] data;
  always @(posedge clk) data <= rom[{1'b0, cnt}];
  assign dout = data;
  reg [3:0] buffer [0:15];
  always @(posedge clk) if (en) buffer[cnt] <= data;
endmodule
