#pragma once

#include "store/SearchQuery.h"
#include "store/SearchRequest.h"

#include <QString>

#include <optional>

// What a search request turns into before it runs: the summary for the final message and the
// ordered statement.
struct SearchPlan
{
    QString summary;
    SearchStatement statement;
};

// Builds the plan of `request`. A date search of mode 1 reads the attachment folders in
// `dataFolder`. nullopt when the request's mode matches none of its kind's radio buttons.
std::optional<SearchPlan> PlanSearch(const SearchRequest& request, const QString& dataFolder);
