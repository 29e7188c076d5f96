#include "tqutil/errinfo.h"

// The error-code and parameter-tag tables. The rows are constant data; the maps and their
// two constants are built from them at load time, ahead of the library's other static
// objects, so every caller finds them complete.

namespace {

struct MessageRow {
    const char* code;
    bool fatal;
    const char* key;
};

struct TagRow {
    const char* tag;
    const char* name;
};

// clang-format off
constexpr MessageRow messageRows[] = {
    // Evaluation of variables and operators
    {"vareval", false, "Failed_to_evaluate_variable"},
    {"vardiff", true, "Failed_to_differentiate_variable"},
    {"varjac", false, "Failed_to_evaluate_jacobian_of_variable"},
    {"varhess", false, "Failed_to_evaluate_variable_hessian"},
    {"opeval", false, "Failed_to_evaluate_operator"},
    {"opjac", false, "Failed_to_evaluate_jacobian_of_operator"},
    {"ophess", false, "Failed_to_evaluate_operator_double_jacobian"},
    {"opdiff", true, "Failed_to_differentiate_operator"},
    {"opdepends", false, "Failed_to_evaluate_operator_dependencies"},
    {"opjacdep", false, "Failed_to_evaluate_operator_jacobian_dependencies"},
    {"opnargs", true, "Operator_called_with_wrong_number_of_arguments"},
    {"opillarg", true, "Illegal_operator_argument"},
    {"opillcont", true, "Illegal_operator_context"},
    {"xdopillcont", false, "Illegal_operator_context"},
    {"undefbyop", false, "Illegal_context_for_internal_variable_defined_by_operator"},
    {"diffvareval", false, "Failed_to_evaluate_symbolic_derivative_variable"},

    // Complex values and radiation sources
    {"varcmplx", false, "Complex_basic_variable_in_real_expression"},
    {"exprcmplx", false, "Complex_number_encountered_in_real_expression"},
    {"irradcmplx", false, "Complex_number_found_in_irradiation_expression"},
    {"extradsrc", false, "Coordinates_of_external_radiation_source_must_be_real_constants"},
    {"extradsrcinf", false, "Direction_of_radiation_source_at_infinity_must_be_nonzero_vector"},
    {"radsym", false, "Radiation_symmetries_must_be_defined_by_constant_real_matrices"},

    // Test operators, expressions, evaluation contexts, coupling searches and mesh data
    {"testeval", true, "Cannot_evaluate_test_operator"},
    {"unstreval", false, "Unstructured_variable_evaluation_failed"},
    {"expreval", false, "Failed_to_evaluate_expression"},
    {"exprjac", false, "Failed_to_evaluate_jacobian_of_expression"},
    {"evalillcont", true, "Illegal_evaluation_context"},
    {"funeval", true, "Internal_error_in_function_evaluation"},
    {"extrinterp", false, "Extrusion_coupling_operator_interpolation_failed"},
    {"contmap", false, "Contact_search_for_master_point_failed"},
    {"extrmap", false, "Search_for_source_points_failed"},
    {"interiorbnd", false, "Variable_not_available_on_interior_mesh_boundaries"},
    {"virtualface", false, "Variable_not_available_on_virtual_faces"},
    {"meshparam", false, "The_mesh_does_not_contain_parameter_information"},

    // Column Jacobians of test operators and the with and at solution operators
    {"testcoljac", true, "Cannot_evaluate_column_jacobian_of_test_operator"},
    {"solspec", true, "Solution_specification_nonscalar_or_out_of_range"},
    {"solref", true, "The_with_operator_cannot_be_used_in_this_context"},
    {"atsolref", true, "The_at_operator_cannot_be_used_in_this_context"},
    {"withsoltype", true, "The_with_operator_cannot_be_used_with_a_stationary_solution"},
    {"withsolnonint", true, "The_with_operator_must_specify_solution_as_integer"},
    {"atsoltype", true, "The_at_operator_can_only_be_used_with_time-dependent_solutions"},

    // Convolution kernels
    {"kerneleval", false, "Evaluation_error_in_convolution_kernel"},
    {"kernelint", false, "Internal_error_in_convolution_kernel_evaluation"},
    {"kernelk", false, "Illegal_wave_number_expression_in_kernel_evaluation"},
    {"kernelarg", false, "Illegal_destination_coordinates_in_kernel_evaluation"},
    {"kernelm", false, "Illegal_azimuthal_wave_number_expression_in_kernel_evaluation"},

    // Circular dependencies and substitution
    {"circvar", true, "Circular_variable_dependency_detected"},
    {"circfun", true, "Circular_function_dependency"},
    {"substsyntax", true, "Syntax_error_in_subst_operator"},

    // Shape functions
    {"shapeeval", false, "Failed_to_evaluate_shape_function"},
    {"shapejac", false, "Failed_to_evaluate_shape_function_jacobian"},
    {"shapejac2", false, "Failed_to_evaluate_shape_function_double_jacobian"},
    {"shapetvarsmult", false, "Failed_to_evaluate_shape_function_time_derivative_multiplier"},
    {"shapetvarsmultnotscalar", false, "Shape_function_time_derivative_multiplier_not_scalar"},

    // Previous time steps and the bdf operator
    {"prevtimespec", false, "Previous_time_step_must_be_a_non_negative_integer"},
    {"prevtimeoverflow", false, "Previous_time_step_not_stored"},
    {"prevnotime", false, "Previous_time_step_operator_used_in_a_problem_without_time_dependence"},
    {"bdforder", false, "Order_not_supported_for_the_bdf_operator"},

    // Mean and side operators
    {"meandim", false, "Mean_operator_can_only_be_used_on_entities_of_lower_dimension"},
    {"meannotadj", false, "Mean_operator_requires_a_meshed_adjacent_entity_of_higher_dimension_when_evaluated_on_points_and_edges"},
    {"sidedim", false, "Side_operator_can_only_be_used_on_entities_of_lower_dimension"},
    {"sidenotadjdom", false, "Side_operator_evaluated_on_boundary_not_adjacent_to_given_domain_number"},
    {"sidenotadjbnd3d", false, "Side_operator_evaluated_on_edge_not_adjacent_to_given_boundary_number"},
    {"sidenotadjbnd2d", false, "Side_operator_evaluated_on_point_not_adjacent_to_given_boundary_number"},
    {"sidenotadjedg", false, "Side_operator_evaluated_on_point_not_adjacent_to_given_edge_number"},

    // Operator arguments and evaluation restrictions
    {"limerror", false, "Limits_of_operator_nonconstant_complex_or_out_of_range"},
    {"timeinttol", false, "Tolerance_of_time_integral_operator_must_be_a_positive_constant"},
    {"nphases", false, "Number_of_phases_must_be_a_positive_constant"},
    {"isdeferr", false, "Argument_of_isdefined_operator_must_be_a_variable_name"},
    {"postvar", false, "Postprocessing_variable_encountered_while_assembling_equations"},
    {"negativeradius", false, "Radius_must_be_non-negative_real_number"},

    // Boundary-element evaluations
    {"bemcplxkercoeff", false, "Complex_BEM_kernel_coefficient"},
    {"beminvcoeff", false, "BEM_invalid_coefficient"},
    {"beminvsym", false, "BEM_coefficient_component_inconsistent_with_symmetry"},
    {"beminvsym2", false, "BEM_invalid_symmetry_position"},
    {"beminvsym3", false, "BEM_invalid_symmetry_position.Entities_found_on_both_sides_of_the_symmetry_plane"},
    {"beminvinfval", false, "BEM_invalid_expression_for_asymptotic_value_at_infinity"},
    {"bemkerfail", false, "Failed_to_evaluate_BEM_kernel"},
    {"bemzeroccoeff", false, "Zero_BEM_c_coefficient"},

    // Elasto-plastic evaluations
    {"elplasticfail", false, "Failed_to_compute_elasto-plastic_strain_variables"},
    {"elplasticnoconv", false, "Iteration_for_finding_elasto-plastic_strain_variables_did_not_converge"},
    {"plasticdep", false, "Plasticity_expressions_are_not_allowed_to_depend_on_plasticity_variables_in_other_points"},
    {"plasticfun", false, "Failed_to_evaluate_input_to_plasticity_evaluations"},
    {"elplasticlambda", false, "The_computed_plastic_multiplier_is_negative"},

    // Arguments, adjacency and call entities
    {"illegalargument", false, "Argument_is_not_constant_or_out_of_range"},
    {"domnotfound", false, "Adjacent_entity_not_found"},
    {"meshnotfound", false, "Entity_not_adjacent_or_not_meshed"},
    {"wrongdim", false, "Operator_not_defined_on_call_dimension"},
    {"wrongent", false, "Operator_not_defined_on_call_entity"},

    // External variables
    {"extvarinit", false, "Error_initializing_external_variables_interface"},
    {"extvarerr", false, "Error_evaluating_external_variables"},
    {"extvarid", false, "Unknown_external_variable_identifier"},
    {"extvarinputunknown", false, "Unknown_external_variable_input_expression_identifier"},
    {"extvarinputfailed", false, "Input_expression_for_external_variables_failed"},

    // Undefined names, empty intervals, radiation groups and view factors
    {"undefvar", false, "Undefined_variable"},
    {"undeffun", false, "Undefined_function"},
    {"emptyinterval", false, "Lower_limit_exceeds_upper_limit"},
    {"noradgroup", false, "The_following_boundaries_do_not_belong_to_any_radiation_group._Try_adding_them_to_the_appropriate_groups_or_clear_the_Use_radiation_groups_check_box_in_the_main_node_of_the_interface"},
    {"vfupdatefailure", false, "Failed_to_evaluate_expression_controlling_update_of_view_factors"},

    // Integration operator and interpolation distances
    {"intop_inv_lim", false, "Integration_operator_invalid_limits"},
    {"intop_inv_tol", false, "Integration_operator_invalid_value_for_relative_tolerance"},
    {"intop_inv_var", false, "Integration_operator_invalid_integration_variable"},
    {"intop_ev_tol", false, "Integration_operator_failed_to_evaluate_relative_tolerance"},
    {"intop_ev_int", false, "Integration_operator_failed_to_evaluate_integrand"},
    {"intop_ev_u", false, "Integration_operator_failed_to_evaluate_upper_limit"},
    {"intop_ev_l", false, "Integration_operator_failed_to_evaluate_lower_limit"},
    {"interpneg", false, "Interpolation_distances_must_be_nonnegative_real_numbers"},

    // Callbacks, the withsol and setind operators and solutions
    {"callbackerr", false, "Internal_callback_error"},
    {"withsoltag", false, "First_argument_of_withsol_operator_should_be_a_solution_tag"},
    {"withsolpname", false, "Argument_should_be_a_parameter_name"},
    {"withsolinvalidpar", false, "Unknown_parameter_name"},
    {"withsolduplpar", false, "Duplicate_specification_of_parameter"},
    {"withsolind", false, "Parameter_index_is_nonconstant_or_not_an_integer"},
    {"withsolval", false, "Parameter_value_is_nonconstant"},
    {"withsolindrange", false, "Parameter_index_is_out_of_range"},
    {"withsolinconsist", false, "Inconsistent_parameter_values_or_indices_specified"},
    {"withsolinvalidpval", false, "Invalid_value_specified_for_parameter"},
    {"withsolgeom", false, "Matching_geometry_could_not_be_found_in_the_specified_solution"},
    {"invalidsoltag", false, "Unknown_solution"},
    {"solnotavailable", false, "Solution_not_available"},
    {"setindnosupp", false, "This_use_of_setind_operator_is_not_supported_try_using_setval_instead"},

    // Coupling variables, element trees, shells, shape information and extra dimensions
    {"cvarinterp", false, "Coupling_variable_interpolation_failed"},
    {"elstrsynt", true, "ElemTree_syntax_error"},
    {"shellcomp", true, "Structural_shells_are_only_compatible_with_triangular_meshes"},
    {"geomsorder", true, "Geometry_shape_order_not_constant"},
    {"shinfoobj", true, "ShapeInfo_object_not_found"},
    {"dupvarname", true, "Duplicate_variable_name"},
    {"xdcontext", false, "Invalid_extra_dimension_evaluation_context"},
    {"xdxind", false, "No_definition_for_variable_in_extra_dimension_domain"},
    {"xdreacf2", false, "Only_single_argument_operator_supported_for_extra_dimensions"},
    {"unknownfield", true, "Unknown_field"},

    // The var operator and stored solver data
    {"varopusage", false, "Unsupported_var_operator_usage"},
    {"nolinpoint", false, "No_stored_linpoint_data"},
    {"nolintotal", false, "No_stored_lintotal_data"},
    {"noadjdata", false, "No_stored_adj_data"},
    {"noresidualdata", false, "No_stored_residual_data"},
    {"nofsensdata", false, "No_stored_fsens_data"},
    {"fsensscale", false, "fsens_cannot_be_used_with_scaled_solution"},
    {"fsensimag", false, "fsensimag_not_defined_for_real_valued_control"},

    // Boundary flux
    {"bndfluxvar", false, "Boundary_flux_can_only_be_evaluated_for_dependent_variables"},
    {"bndfluxdim", false, "Boundary_flux_can_only_be_evaluated_on_boundaries"},
    {"bndfluxerr", false, "Boundary_flux_evaluation_failed"},

    // Sums, particles, searches, coordinates, contact, radiation and selections
    {"limnonreal", false, "The_index_limits_in_sum_must_be_real_numbers"},
    {"indexvar", false, "Invalid_index_variable_for_summation_operator"},
    {"psnotstored", false, "The_particle_status_has_not_been_stored"},
    {"evalwronggeom", false, "Evaluation_on_wrong_geometry"},
    {"mapsearchdim", false, "Wrong_map_search_dimension"},
    {"meshsearchdim", false, "Inconsistent_search_mesh_dimension"},
    {"coordevalfail", false, "Coordinate_evaluation_failed"},
    {"coordevalcmplx", false, "Complex_number_found_in_coordinate_evaluation"},
    {"contdim", false, "Contact_operators_can_only_be_evaluated_on_boundaries"},
    {"opaque", false, "Radiation_requires_one_opaque_adjacent_domain"},
    {"evalnomesh", false, "Evaluation_outside_of_mesh_not_supported"},
    {"evalnosel", false, "Evaluation_on_empty_set_not_supported"},
    {"logiccpl", false, "Failed_to_evaluate_logical_expression_for_coupling_operator"},
    {"nomeshfail", false, "The_operator_requires_the_following_boundaries_to_be_meshed"},
    {"selnomesh", false, "Source_selection_not_meshed"},
    {"numcoordedim", false, "Number_of_coordinates_must_match_element_dimension"},
    {"lcoordconst", false, "Local_coordinate_values_must_be_constants"},
    {"primnotsupp", false, "Evaluation_not_supported_when_reusing_primary_particles"},
    {"expropundef", false, "The_operator_is_not_defined_in_the_specified_selection"},

    // Gauss points, vector ranges and argument checks
    {"gpevalopgporder", false, "Gauss_point_order_should_be_a_constant_non_negative_integer"},
    {"gpevalopexorder", false, "Extrapolation_order_should_be_a_constant_integer_larger_or_equal_to_minus_one"},
    {"vectormismatch", false, "Vector_ranges_in_expression_have_different_lengths"},
    {"non_neg_int", false, "The_argument_must_be_a_non_negative_integer"},
    {"non_neg_int_1", false, "The_first_argument_must_be_a_non_negative_integer"},
    {"non_neg_int_2", false, "The_second_argument_must_be_a_non_negative_integer"},
    {"pos_int_2", false, "The_second_argument_must_be_a_positive_integer"},
    {"int_2", false, "The_second_argument_must_be_an_integer"},
    {"int_1_2", false, "The_first_and_second_arguments_must_be_integers"},
    {"real_3", false, "The_third_argument_must_be_real"},
    {"real_4", false, "The_fourth_argument_must_be_real"},
    {"real_3_4", false, "The_third_and_fourth_arguments_must_be_real"},
    {"scalar_1", false, "The_first_argument_must_have_a_constant_value"},
    {"scalar_2", false, "The_second_argument_must_have_a_constant_value"},

    // The stddev operator
    {"stddev_arg_not_string", false, "First_argument_to_stddev_must_be_a_string"},
    {"stddev_unsupported_op", false, "Operator_argument_not_supported_by_stddev"},
    {"stddev_undefined_op", false, "Operator_argument_in_stddev_is_undefined_or_missing_scope"},

    // Undefined numerical values
    {"nan", false, "Unexpected_NaN"},
    {"exprnan", false, "Expression_evaluates_to_NaN"},
    {"funnan", false, "Function_evaluation_returns_undefined_numerical_value"},
    {"opnan", false, "Operator_evaluation_returns_undefined_numerical_value"},
    {"varnan", false, "Variable_evaluates_to_undefined_numerical_value"},

    // Mathematical, user-defined, external, thermodynamic and special functions, and the sensitivity index
    {"impl", false, "Unimplemented_function"},
    {"sqrt", false, "Sqrt_of_negative"},
    {"log", false, "Log_of_negative"},
    {"mod", false, "No_complex_mod"},
    {"pow", false, "Power_of_negative"},
    {"pow_zero", false, "Power_of_zero"},
    {"div", false, "Division_by_zero"},
    {"trans", false, "No_complex_transition_functions"},
    {"bessel_cmplx", false, "The_first_argument_to_a_Bessel_function_must_be_real"},
    {"bessel_range", false, "Negative_argument_in_real_evaluation_of_Bessel_function"},
    {"range", false, "Real_argument_out_of_range"},
    {"inline", false, "Error_in_user_defined_function"},
    {"unexpcmplx", false, "Unexpected_complex_value_in_user_defined_function"},
    {"undef_func", true, "Unknown_function"},
    {"callback", false, "Error_in_external_function"},
    {"interp_cmplx", false, "Complex_interpolation_point_found"},
    {"erf", false, "No_complex_erf"},
    {"piecewise_cmplx", false, "No_complex_piecewise_functions"},
    {"piecewise_range", false, "Piecewise_function_out_of_range"},
    {"gamma", false, "The_gamma_function_is_only_defined_for_non-negative_real_arguments"},
    {"psifirst", false, "The_first_argument_to_the_psi_function_must_be_a_non-negative_real-number"},
    {"psisecond", false, "The_second_argument_to_the_psi_function_must_be_a_non-negative_integer"},
    {"capeopenfun", false, "Error_evaluating_thermodynamics_function"},
    {"round_prec", false, "Invalid_precision_specification"},
    {"binomial_bad_val", false, "The_second_argument_to_the_binomial_function_cannot_be_larger_than_the_first_argument"},
    {"zernike_bad_val", false, "The_absolute_value_of_the_second_argument_cannot_be_larger_than_the_first_argument"},
    {"sensidx", false, "The_degree_of_freedom_index_for_the_sensitivity_parameter_must_be_a_number_greater_than_or_equal_to_1"},

    // The range operator
    {"rangedeffail", false, "Evaluation_of_argument_of_range_operator_failed"},
    {"rangedefinvalid", false, "Argument_of_range_operator_must_be_a_real_scalar"},
    {"rangestepzero", false, "Step_argument_of_range_operator_must_be_nonzero"},
    {"rangespecinvalid", false, "Invalid_range_specification"},
    {"rangemaxelems", false, "Maximum_number_of_range_elements_exceeded"},
};

constexpr TagRow tagRows[] = {
    {"var", "Variable"},
    {"op", "Operator"},
    {"par", "Parameter"},
    {"geom", "Geometry"},
    {"sdim", ""},
    {"edim", "Dimension"},
    {"doms", "Domain_group"},
    {"meshint", ""},
    {"exprs", "Expression"},
    {"arg", "Argument"},
    {"fun", "Function"},
    {"defexpr", "Defined_as"},
    {"failed", "Destination_coordinates"},
    {"substvar", "Illegal_substitution_variable_name"},
    {"tag", "Tag"},
    {"index", "Index"},
    {"value", "Value"},
    {"eldomgrp", "Element_domain_group"},
    {"exprnum", "Expression_number"},
    {"frame", "Frame"},
    {"logexpr", "Logical_expression"},
    {"shapefcn", "Shape_function"},
    {"errmsg", "Error_message"},
    {"prod", "Product_geometry"},
    {"size", "Size"},
};
// clang-format on

}  // namespace

ErrInfo::MessageTable ErrInfo::initMessages()
{
    MessageTable table;
    for (const MessageRow& row : messageRows) table[row.code] = {row.fatal, row.key};
    table["custom"] = {false, ERRINFO_USE_CUSTOM_ERROR_MESSAGE};
    return table;
}

ErrInfo::TagTable ErrInfo::initTags()
{
    TagTable table;
    for (const TagRow& row : tagRows) table[row.tag] = row.name;
    table["customerr"] = ERRINFO_CUSTOM_ERROR_MESSAGE;
    return table;
}

// Defined in this order: the builders read the constants.
[[gnu::init_priority(200)]] const std::string ErrInfo::ERRINFO_USE_CUSTOM_ERROR_MESSAGE = "#Use custom error message";
[[gnu::init_priority(200)]] const std::string ErrInfo::ERRINFO_CUSTOM_ERROR_MESSAGE = "#Custom error message";
[[gnu::init_priority(200)]] const ErrInfo::MessageTable ErrInfo::messages = ErrInfo::initMessages();
[[gnu::init_priority(200)]] const ErrInfo::TagTable ErrInfo::tags = ErrInfo::initTags();
