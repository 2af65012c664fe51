// placeholder until the driver lands
#include "print.h"
int main() { return 0; }
