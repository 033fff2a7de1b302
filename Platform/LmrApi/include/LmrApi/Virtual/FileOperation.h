#ifndef LMRAPI_VIRTUAL_FILEOPERATION_H
#define LMRAPI_VIRTUAL_FILEOPERATION_H

namespace LmrApi
{
namespace Virtual
{

// The entries of FileOperationSelector, in their integer order.
enum class FileOperation
{
    Open = 0,
    Close = 1,
    Read = 2,
    Write = 3,
    Delete = 4
};

}
}

#endif
