#pragma once

#include "service_plugin.hpp"

namespace zanvek {

// Whole-file and folder operations, each behind the path check of FsScope
// ("forbidden path: <path>" and nothing done):
//   "fs|exists" {path} -> bool          "fs|mkdir" {path, recursive} -> null
//   "fs|read_dir" {path} -> [{name, isDirectory, isFile, isSymlink}]
//   "fs|read_file" {path} -> base64     "fs|read_text_file" {path} -> text
//   "fs|read_text_file_lines" {path} -> [line]
//   "fs|write_file" {path, data: bytes or base64} -> null (creates or replaces
//   the file whole: a failed write leaves the old file and no other behind;
//   the live database and the files beside it are refused in French)
std::unique_ptr<ServicePlugin> make_fs_service(const ServiceContext& context);

}  // namespace zanvek
