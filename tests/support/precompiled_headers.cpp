// Makes the test programs' precompiled headers, which every test program
// shares; the program itself runs no test.
