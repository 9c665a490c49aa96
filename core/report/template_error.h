#pragma once

#include "util/clerk_error.h"

namespace report {

// A template that cannot be read or whose bands do not pair up.
class TemplateError : public ClerkError
{
public:
    using ClerkError::ClerkError;
};

} // namespace report
