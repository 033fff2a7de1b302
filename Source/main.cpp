#include "Tarvello.h"

#include <iostream>

int main()
{
    std::cout << "Tarvello " << Tarvello::VersionString << std::endl;
    return 0;
}
