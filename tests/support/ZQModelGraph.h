#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class ZQModel;

namespace zqtest {

// A model graph as comparable text, one entry per model id: the class, every attribute's
// packed values, the children, the links of both ports' sides and the references, with
// map keys by name and in name order. Two graphs are equal when the same models hold the
// same values, children, links and references, whatever order maps were written in.
using ZQModelGraph = std::map<int, std::string>;

ZQModelGraph describeGraph(const std::vector<std::shared_ptr<ZQModel>>& models);

// The registered models under the given ids (an unregistered id describes as "missing").
ZQModelGraph describeRegistered(const std::vector<int>& ids);

std::vector<int> idsOf(const std::vector<std::shared_ptr<ZQModel>>& models);

}  // namespace zqtest
