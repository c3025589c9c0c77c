/*
 * Takes three permission-bypassing capabilities out of the calling thread's effective set on
 * construction and puts the saved set back on destruction, through raw capget and capset calls.
 */
#include "NoPermissionOverride.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
int capabilities(bool set, __user_cap_data_struct* data)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return int(syscall(set ? SYS_capset : SYS_capget, &header, data));
}
}

NoPermissionOverride::NoPermissionOverride()
{
    __user_cap_data_struct data[2] = {};
    if (capabilities(false, data) != 0)
        return;
    savedEffective[0] = data[0].effective;
    savedEffective[1] = data[1].effective;
    // All three numbers are below 32, so they sit in the first word. The permitted set stays,
    // which lets the destructor raise them again.
    data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
    changed = capabilities(true, data) == 0;
}

NoPermissionOverride::~NoPermissionOverride()
{
    if (!changed)
        return;
    __user_cap_data_struct data[2] = {};
    capabilities(false, data);
    data[0].effective = savedEffective[0];
    data[1].effective = savedEffective[1];
    capabilities(true, data);
}
