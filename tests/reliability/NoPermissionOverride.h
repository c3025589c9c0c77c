#pragma once

// While alive, this thread loses the capabilities that let root ignore file
// permissions, so permission tests mean the same as root and as a user.
class NoPermissionOverride
{
public:
    NoPermissionOverride();
    ~NoPermissionOverride();
    NoPermissionOverride(const NoPermissionOverride&) = delete;
    NoPermissionOverride& operator=(const NoPermissionOverride&) = delete;

private:
    unsigned savedEffective[2] = {0, 0};
    bool changed = false;
};
