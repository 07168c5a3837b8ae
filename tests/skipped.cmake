# SPDX-FileCopyrightText: 2026 The recip-largest developers
# SPDX-License-Identifier: MIT

# A check whose tool is missing: skipped, unless REQUIRE_EVERY_TOOL in the
# environment says that every tool must be there, as in CI.
#   cmake -DREASON=TEXT -P skipped.cmake
if("$ENV{REQUIRE_EVERY_TOOL}")
    message(FATAL_ERROR "${REASON}, and REQUIRE_EVERY_TOOL is set")
endif()
message("skipped: ${REASON}")
