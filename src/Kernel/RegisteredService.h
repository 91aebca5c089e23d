#ifndef BREVADO_KERNEL_REGISTEREDSERVICE_H
#define BREVADO_KERNEL_REGISTEREDSERVICE_H

// The one process-wide implementation of Interface that a higher layer hands
// a lower one at start-up, held here so that the lower layer never names the
// higher one. Null until registered; never owned.
template <typename Interface>
Interface*& RegisteredService()
{
    static Interface* service = nullptr;
    return service;
}

#endif
