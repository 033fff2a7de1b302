#ifndef QRVTOOLS_OBJECT_H
#define QRVTOOLS_OBJECT_H

namespace QRV {
namespace System {

// Polymorphic root of the tools library's classes.
class Object
{
public:
    virtual ~Object();
};

} // namespace System
} // namespace QRV

#endif
